/*
 * Buys one product in three steps: an updating component waits for the client's store module, the
 * product list is refreshed, and the refresh callback looks up the id and starts the purchase. The
 * component's object is destroyed once the refresh is requested, so the later steps work from
 * captured values.
 */
#include "app/PurchaseOnStart.h"

#include <memory>

#include "client/Client.h"
#include "client/iap/IAPModule.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace bombclear::app {
namespace {

using PelPlugin::Client;

class PurchaseOnStartRunner final : public engine::ComponentOf<PurchaseOnStartRunner> {
 public:
  int32_t productId = 0;

 protected:
  void Update() override {
    // While the client or its store module is absent, this returns and tries again at the next
    // update. `started_` lets the request through only once.
    if (started_ || !Client::IsInited() || !Client::Ins->IAP) return;
    started_ = true;
    // Copied to a local so that the callbacks capture the number and not this component, which may
    // be gone when they run.
    const int32_t id = productId;
    std::weak_ptr<PelPlugin::IAPModule> iap = Client::Ins->IAP;
    Client::Ins->IAP->UpdateProducts([iap, id] {
      const auto module = iap.lock();
      if (!module) return;
      const auto product = module->Products.find(id);
      if (product == module->Products.end()) {
        engine::Log::Error("[PurchaseOnStart] the catalogue has no product ", id, "; nothing bought");
        return;
      }
      engine::Log::Info("[PurchaseOnStart] buying product ", id, " (", product->second->Name, ")");
      product->second->Consumable(
          [id](const PelPlugin::Data::Json::JArrayRef& goods) {
            // Null goods mean that the purchase did not go through.
            if (goods) {
              engine::Log::Info("[PurchaseOnStart] product ", id, " delivered ", goods->ToString());
            } else {
              engine::Log::Info("[PurchaseOnStart] product ", id, " was not bought");
            }
          },
          false);
    });
    engine::GameObject::Destroy(&gameObject());
  }

 private:
  bool started_ = false;
};

}  // namespace

void PurchaseOnStart::Start(int32_t productId) {
  engine::GameObject* object = engine::GameObject::Create("PurchaseOnStart(AUTO)");
  engine::GameObject::DontDestroyOnLoad(object);
  object->AddComponent<PurchaseOnStartRunner>()->productId = productId;
}

}  // namespace bombclear::app
