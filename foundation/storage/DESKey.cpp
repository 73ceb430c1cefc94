/*
 * Copies the two texts of a named key asset into a DESKey. Key and IV each call Load anew and keep
 * one half, so needing both is cheaper through Load.
 */
#include "foundation/storage/DESKey.h"

#include "foundation/storage/KeyAsset.h"

namespace PelPlugin::Security {

std::optional<DESKey> DESKey::Load(std::string_view name) {
  auto fields = LoadKeyAsset(name);
  if (!fields) return std::nullopt;
  return DESKey{std::move(fields->key), std::move(fields->iv)};
}

std::optional<std::string> DESKey::Key(std::string_view name) {
  auto asset = Load(name);
  if (!asset) return std::nullopt;
  // The explicit move is needed because returning a member would otherwise copy it.
  return std::move(asset->key);
}

std::optional<std::string> DESKey::IV(std::string_view name) {
  auto asset = Load(name);
  if (!asset) return std::nullopt;
  return std::move(asset->iv);
}

}  // namespace PelPlugin::Security
