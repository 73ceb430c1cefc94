#pragma once

#include "tools/service-double/ServiceDouble.h"

namespace servicedouble {

// The game-centre service: the envelope POST /api (form fields "A", the action, and "P", its
// parameters as JSON text; the answer is {"P": result} or {"E": "error text"}) with the actions
// "Client.Report", "Client.Alive", "Feedback.RedPoint", "Order.GetList", "Order.CreateOrder" and
// "Order.GetPayResult"; the update check POST /api/update/check (form field "P"); and the feedback
// page GET /feedback. Parameters are checked member by member, in order, as the client must send
// them; a request that breaks the shape is answered with an "E" text saying what is wrong.
class GameCentreRoutes final : public ServiceRoutes {
 public:
  void Register(ServiceDouble& server) override;
};

}  // namespace servicedouble
