/*
 * Keeps the shop's products as a map that each catalogue answer replaces whole, and reads them out
 * in shop order. Requests go through PelGamePayOrder's static calls and are answered by callback,
 * so Products keeps its old content until a complete new map is ready.
 */
#include "client/iap/IAPModule.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace PelPlugin {

void IAPModule::Ready() {
  PelGamePayOrder::GetPayResult([](const Data::Json::JArrayRef&) {});
}

void IAPModule::UpdateProducts(std::function<void()> cb) {
  // The answer may come after the client (and so this module) is gone.
  std::weak_ptr<IAPModule> weak = weak_from_this();
  PelGamePayOrder::GetOrderList([weak, cb = std::move(cb)](PelGamePayOrder::OrderList orders) {
    const std::shared_ptr<IAPModule> self = weak.lock();
    if (!self) return;
    // Filled apart from Products, so the throw below leaves the old map as it was.
    std::map<int32_t, std::shared_ptr<IAPProduct>> products;
    for (auto& order : orders) {
      // Read before the order is moved into the product.
      const int32_t id = order->ID;
      // Thrown into the game centre's request handling, which logs it: nothing changes.
      if (!products.emplace(id, std::make_shared<IAPProduct>(std::move(order))).second)
        throw std::invalid_argument("two catalogue entries have the id " + std::to_string(id));
    }
    self->Products = std::move(products);
    if (cb) cb();
  });
}

void IAPModule::QueryResults(std::function<void(const Data::Json::JArrayRef&)> callback) {
  PelGamePayOrder::GetPayResult(std::move(callback));
}

std::vector<std::shared_ptr<IAPProduct>> IAPModule::GetProductList() const {
  std::vector<std::shared_ptr<IAPProduct>> list;
  list.reserve(Products.size());
  for (const auto& [id, product] : Products) list.push_back(product);
  // The map yields ascending ids and the sort is stable, so equal positions stay in id order: ids
  // 3 and 7, both at position 1, come out as 3, 7.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->OrderIndex < b->OrderIndex; });
  return list;
}

}  // namespace PelPlugin
