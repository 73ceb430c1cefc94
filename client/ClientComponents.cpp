/*
 * Registers the dialog, pass and back-key component types, with a static flag that turns every
 * call after the first into a no-op.
 */
#include "client/ClientComponents.h"

#include "client/native/NativeBackPress.h"
#include "client/native/QRCodeDialog.h"
#include "client/vesk/VeskAdDialog.h"
#include "client/vesk/VeskPassUI.h"

namespace PelPlugin {

void RegisterClientComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  QRCodeDialog::Register();
  VeskPassUI::Register();
  VeskAdDialog::Register();
  NativeBackPress::Register();
}

}  // namespace PelPlugin
