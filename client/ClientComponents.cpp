#include "client/ClientComponents.h"

#include "client/native/NativeBackPress.h"
#include "client/native/QRCodeDialog.h"

namespace PelPlugin {

void RegisterClientComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  QRCodeDialog::Register();
  NativeBackPress::Register();
}

}  // namespace PelPlugin
