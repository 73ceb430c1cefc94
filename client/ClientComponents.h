#pragma once

namespace PelPlugin {

// Registers the client's component types for templates and scene files: the QR code dialog
// "QRCodeDialog" (with its close action) and the back key's "NativeBackPress". Idempotent.
void RegisterClientComponents();

}  // namespace PelPlugin
