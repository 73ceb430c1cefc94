/*
 * Keeps player secrets in the Secret Service or in the protected preferences. The first use runs
 * Choose, which needs a session bus, then the service, then an unlocked collection; its result
 * stays in Current until Reset. Writes go to the chosen place, with the preferences as the
 * fallback when the service refuses, and reads follow the same order. Service entries are found by
 * two attributes, profile and key, so storing and looking up must build both in the same way.
 */
#include "foundation/storage/SecureStorage.h"

#include <libsecret/secret.h>

#include <optional>

#include "engine/assets/DataDirectory.h"
#include "engine/core/Log.h"
#include "foundation/storage/PlayerPrefsAES.h"

namespace PelPlugin::Security {
namespace {

constexpr const char* kBusName = "org.freedesktop.secrets";
constexpr int kBusTimeoutMs = 3000;

// The attribute names must match those passed to the store and lookup calls, and the nullptr entry
// ends their list. With no flags set, the schema's name is part of the match too, so renaming it
// would hide stored entries.
const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "com.pelmora.Credentials",
      SECRET_SCHEMA_NONE,
      {{"profile", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// Owns the GError a GLib call may fill in. GLib expects the pointer to be null on entry, so each
// call gets an ErrorText of its own.
struct ErrorText {
  GError* error = nullptr;
  ~ErrorText() {
    if (error != nullptr) g_error_free(error);
  }
  std::string text() const { return error != nullptr ? error->message : "unknown error"; }
};

// Whether the bus has the Secret Service's name, or can start a service for it.
bool SecretServiceOnBus(GDBusConnection* bus) {
  ErrorText e;
  // This question and the next go to the bus daemon, not to the service, so asking does not start
  // it. Each waits at most 3000 ms.
  GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", kBusName), G_VARIANT_TYPE("(b)"),
                                                G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, &e.error);
  if (owned != nullptr) {
    gboolean has = FALSE;
    g_variant_get(owned, "(b)", &has);
    g_variant_unref(owned);
    if (has) return true;
  }
  // A service that is not running may still be started on demand, and then the bus lists its name
  // here. A failed first question also ends up here.
  ErrorText e2;
  GVariant* names = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListActivatableNames",
      nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, &e2.error);
  if (names == nullptr) return false;
  bool found = false;
  GVariantIter* iter = nullptr;
  const gchar* name = nullptr;
  g_variant_get(names, "(as)", &iter);
  // The "&s" format lends a pointer into names, so names is released only after the loop.
  while (g_variant_iter_loop(iter, "&s", &name)) {
    if (g_strcmp0(name, kBusName) == 0) found = true;
  }
  g_variant_iter_free(iter);
  g_variant_unref(names);
  return found;
}

// The object path of the collection named by `alias`, when it exists and is unlocked.
std::optional<std::string> UnlockedCollection(SecretService* service, const char* alias) {
  ErrorText e;
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, alias, SECRET_COLLECTION_NONE, nullptr, &e.error);
  if (collection == nullptr) return std::nullopt;
  // The path is copied into a string because the proxy owns the text and is released below.
  std::optional<std::string> path;
  if (!secret_collection_get_locked(collection))
    path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection));
  g_object_unref(collection);
  return path;
}

struct Choice {
  SecureStorage::Backend backend = SecureStorage::Backend::ProtectedPreferences;
  std::string collection;  // the Secret Service's collection the secrets go to
};

Choice Choose() {
  // The early ways out log their reason here and return a default Choice: the preferences as
  // backend and no collection.
  const auto fallback = [](const std::string& why) {
    engine::Log::Info("[SecureStorage] credentials are kept in the protected preferences: ", why);
    return Choice{};
  };
  ErrorText e;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &e.error);
  if (bus == nullptr) return fallback("no session bus (" + e.text() + ")");
  // The bus going away later (a desktop session ending) must not end the game with it.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  const bool onBus = SecretServiceOnBus(bus);
  g_object_unref(bus);
  if (!onBus) return fallback("no Secret Service on the session bus");
  ErrorText e2;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &e2.error);
  if (service == nullptr) return fallback("the Secret Service does not answer (" + e2.text() + ")");
  std::optional<std::string> path = UnlockedCollection(service, SECRET_COLLECTION_DEFAULT);
  // The session collection is tried only when the default one is missing, locked or could not be
  // fetched.
  if (!path) path = UnlockedCollection(service, SECRET_COLLECTION_SESSION);
  g_object_unref(service);
  if (!path) return fallback("the Secret Service has no unlocked collection");
  engine::Log::Info("[SecureStorage] credentials are kept in the Secret Service, collection ", *path);
  return Choice{SecureStorage::Backend::SecretService, *path};
}

std::optional<Choice>& Current() {
  static std::optional<Choice> choice;
  return choice;
}

// Choose runs only while Current is empty. The reference points into Current, so it must not be
// kept across a Reset.
const Choice& Chosen() {
  if (!Current()) Current() = Choose();
  return *Current();
}

// This text is compared as a lookup attribute, so the same directory spelled differently would
// count as another profile.
std::string Profile() {
  return engine::DataDirectory::Get().string();
}

}  // namespace

void SecureStorage::SetString(std::string_view key, std::string_view value) {
  const Choice& choice = Chosen();
  if (choice.backend == Backend::ProtectedPreferences) {
    PlayerPrefsAES::SetString(key, value);
    return;
  }
  const std::string name(key);
  const std::string secret(value);
  const std::string profile = Profile();
  const std::string label = "BombClear " + name;
  ErrorText e;
  if (!secret_password_store_sync(Schema(), choice.collection.c_str(), label.c_str(), secret.c_str(), nullptr,
                                  &e.error, "profile", profile.c_str(), "key", name.c_str(), nullptr)) {
    // The service went away or refused: the value is kept where a read falls back to, rather than
    // lost (the next start would not sign the player in).
    engine::Log::Error("[SecureStorage] ", name, " cannot be stored in the Secret Service (", e.text(),
                       "); it is kept in the protected preferences");
    PlayerPrefsAES::SetString(key, value);
  }
}

std::string SecureStorage::GetString(std::string_view key) {
  const Choice& choice = Chosen();
  if (choice.backend == Backend::SecretService) {
    const std::string name(key);
    const std::string profile = Profile();
    ErrorText e;
    // The lookup goes by attributes and does not use choice.collection. A null result without an
    // error means nothing was found; with an error the failure is logged. Both cases go on to the
    // preferences.
    gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &e.error, "profile", profile.c_str(),
                                                "key", name.c_str(), nullptr);
    if (e.error != nullptr)
      engine::Log::Error("[SecureStorage] ", name, " cannot be read from the Secret Service: ", e.text());
    if (secret != nullptr) {
      std::string value(secret);
      // The buffer belongs to this caller and must go back through libsecret's own free; value
      // already holds a copy.
      secret_password_free(secret);
      // An empty secret counts as none, so a value in the preferences can still answer.
      if (!value.empty()) return value;
    }
  }
  return PlayerPrefsAES::GetString(key);
}

SecureStorage::Backend SecureStorage::backend() {
  return Chosen().backend;
}

void SecureStorage::Reset() {
  Current().reset();
  // Drops libsecret's service and, with it, the session bus connection, so that the next choice
  // connects afresh (to another bus, if the address changed).
  secret_service_disconnect();
}

}  // namespace PelPlugin::Security
