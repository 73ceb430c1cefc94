/*
 * Puts typed getters and setters over one process-wide PrefsStore. Open replaces the pointer held
 * by Store(), and the other calls go through that same pointer, which is null while closed. Reads
 * of values pass through ReadAs, which gives nothing for a missing key, another type or a closed
 * store, so the caller's default applies; changes pass through StoreFor, which logs the loss when
 * closed.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Store() {
  static std::unique_ptr<PrefsStore> store;
  return store;
}

// The stored value of `key` if it is a T; otherwise (absent, another type, store closed) nothing.
template <typename T>
std::optional<T> ReadAs(const std::string& key) {
  if (!Store()) return std::nullopt;
  std::optional<PrefValue> value = Store()->Read(key);
  if (!value) return std::nullopt;
  // No conversion takes place: a stored integer 5 read as a float gives nothing, so GetFloat
  // returns its default.
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return std::nullopt;
}

// The store to change, or nullptr with an error logged: a lost write must not go unnoticed.
PrefsStore* StoreFor(const char* operation, const std::string& key) {
  if (!Store()) Log::Error("[PlayerPrefs] not open: ", operation, " \"", key, "\" is lost");
  return Store().get();
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
  // The old store is gone before the new one opens, even for the same file; if opening yields
  // null, the facade stays closed.
  Close();
  Store() = PrefsStore::Open(file);
}

void PlayerPrefs::OpenInDirectory(const std::filesystem::path& dataDir) {
  Open(dataDir / "prefs.db");
}

void PlayerPrefs::Close() {
  Store().reset();
}

bool PlayerPrefs::IsOpen() {
  return Store() != nullptr;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return ReadAs<std::int32_t>(key).value_or(defaultValue);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return ReadAs<float>(key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return ReadAs<std::string>(key).value_or(defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  if (PrefsStore* store = StoreFor("SetInt", key)) store->Write(key, std::int32_t{value});
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  if (PrefsStore* store = StoreFor("SetFloat", key)) store->Write(key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  if (PrefsStore* store = StoreFor("SetString", key)) store->Write(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  // True for a value of any type, so a getter of another type can still return its default.
  return Store() && Store()->Has(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  if (PrefsStore* store = StoreFor("DeleteKey", key)) store->Delete(key);
}

void PlayerPrefs::DeleteAll() {
  if (PrefsStore* store = StoreFor("DeleteAll", "")) store->DeleteAll();
}

}  // namespace engine
