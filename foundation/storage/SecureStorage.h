#pragma once

#include <string>
#include <string_view>

namespace PelPlugin::Security {

// Secrets of the player (account credentials) in the platform's keystore: the Secret Service on
// the session bus, through libsecret, when one is there; otherwise the protected preferences.
//
// The choice is made once per process, at the first use, and logged once. With a Secret Service
// the secret goes to its default collection when that is unlocked (a desktop unlocks it at login),
// else to its session collection (kept while the service runs); a locked or missing collection is
// never unlocked or created, so the game never waits on a password prompt. Entries are kept per
// data directory (one player profile each), under the logical key.
//
// Get falls back to the protected preferences when the Secret Service holds nothing under the
// key, so that credentials stored there by an earlier build stay usable. A value the Secret Service
// cannot take (it stopped, or refuses) goes there too, so it is not lost.
class SecureStorage {
 public:
  enum class Backend { SecretService, ProtectedPreferences };

  static void SetString(std::string_view key, std::string_view value);
  // The stored text, or "" when nothing (or an empty value) is stored under the key.
  static std::string GetString(std::string_view key);

  // Where secrets go in this process (the first call makes the choice).
  static Backend backend();
  // Forgets the choice, so the next use looks at the session bus again (tests that change it).
  static void Reset();
};

}  // namespace PelPlugin::Security
