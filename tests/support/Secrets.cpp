#include "tests/support/Secrets.h"

#include <mutex>
#include <set>
#include <system_error>

#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JToken.h"
#include "tests/support/FileText.h"

namespace support {
namespace {

using PelPlugin::Data::Json::JToken;
using PelPlugin::Data::Json::JTokenRef;

struct Known {
  std::mutex mutex;
  // The service double's made-up tokens and visitor passwords begin with these.
  std::set<std::string, std::less<>> secrets{"dbltok", "dblpw"};
};

Known& State() {
  static Known known;
  return known;
}

std::vector<std::string> Snapshot() {
  Known& known = State();
  std::lock_guard lock(known.mutex);
  return {known.secrets.begin(), known.secrets.end()};
}

// Notes the string values of every "password" and "token" member, at any depth.
void NoteMembers(const JTokenRef& token) {
  if (!token) return;
  if (token->IsObject()) {
    for (const auto& member : token->AsObject()->Members()) {
      const std::string_view name = member.key;
      if ((name == "password" || name == "token") && member.value->IsString()) {
        Secrets::Add(member.value->OptString());
      } else {
        NoteMembers(member.value);
      }
    }
  } else if (token->IsArray()) {
    for (int32_t i = 0; i < token->Count(); ++i) NoteMembers((*token)[i]);
  }
}

}  // namespace

void Secrets::Add(std::string_view secret) {
  if (secret.size() < kShortest) return;
  Known& known = State();
  std::lock_guard lock(known.mutex);
  known.secrets.emplace(secret);
}

void Secrets::NoteExchange(const httplib::Request& request, const httplib::Response& response) {
  if (request.has_param("pwd")) Add(request.get_param_value("pwd"));
  NoteMembers(JToken::OptParse(response.body, JTokenRef()));
}

std::vector<std::string> Secrets::FindIn(const std::filesystem::path& root) {
  std::vector<std::string> found;
  const std::vector<std::string> secrets = Snapshot();
  std::error_code error;
  // Directory links are not followed, and a file link is skipped: nothing outside the tree is read.
  for (auto it = std::filesystem::recursive_directory_iterator(
           root, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code gone;  // a file removed meanwhile is no file of the tree any more
    if (it->symlink_status(gone).type() != std::filesystem::file_type::regular) continue;
    const std::string content = ReadFile(it->path());
    for (const std::string& secret : secrets) {
      if (content.find(secret) != std::string::npos)
        found.push_back(it->path().string() + ": holds the secret \"" + secret + "\"");
    }
  }
  return found;
}

}  // namespace support
