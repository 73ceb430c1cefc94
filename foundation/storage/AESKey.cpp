/*
 * Copies the two texts of a named key asset into an AESKey. Key and IV each go through Load again
 * and keep one half, so nothing is cached here.
 */
#include "foundation/storage/AESKey.h"

#include "foundation/storage/KeyAsset.h"

namespace PelPlugin::Security {

std::optional<AESKey> AESKey::Load(std::string_view name) {
  auto fields = LoadKeyAsset(name);
  if (!fields) return std::nullopt;
  return AESKey{std::move(fields->key), std::move(fields->iv)};
}

std::optional<std::string> AESKey::Key(std::string_view name) {
  auto asset = Load(name);
  if (!asset) return std::nullopt;
  // A member is not moved implicitly on return, hence the explicit move.
  return std::move(asset->key);
}

std::optional<std::string> AESKey::IV(std::string_view name) {
  auto asset = Load(name);
  if (!asset) return std::nullopt;
  return std::move(asset->iv);
}

}  // namespace PelPlugin::Security
