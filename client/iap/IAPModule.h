#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/BaseModule.h"
#include "client/iap/IAPProduct.h"
#include "foundation/json/JArray.h"

namespace PelPlugin {

// Purchases (module 6): the products of the game centre's catalogue, by id. Init completes at
// once; Ready asks the game centre for the results of paid orders and drops them, since this game
// sells nothing (a game that sells delivers them from QueryResults or a purchase's callback).
class IAPModule final : public BaseModule, public std::enable_shared_from_this<IAPModule> {
 public:
  void Init(std::function<void()> cb) override { cb(); }
  void Ready() override;
  void Destroy() override {}

  // Fetches the catalogue and replaces the products with one per entry, then calls `cb` (may be
  // empty). A failed request leaves no products. A catalogue that cannot be read (an entry lacking
  // a required member, two entries of one id) is logged and changes nothing: `cb` is not called.
  void UpdateProducts(std::function<void()> cb);
  // The goods of paid orders not yet delivered, as PelGamePayOrder::GetPayResult.
  void QueryResults(std::function<void(const Data::Json::JArrayRef&)> callback);
  // The products by their position in the shop ("order"), lowest first.
  std::vector<std::shared_ptr<IAPProduct>> GetProductList() const;
  void UpdateResults(const Data::Json::JArrayRef& /*result*/) {}

  std::map<int32_t, std::shared_ptr<IAPProduct>> Products;
};

}  // namespace PelPlugin
