#pragma once

#include <httplib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// The secrets known to the test run: passwords and session tokens that the game must never write
// in the clear, to its log or to any file. Every TempDir looks through its files for them before it
// removes itself and fails the running test when one holds a secret (see TempDir).
//
// Secrets come in three ways:
//  - a test names the passwords it uses itself: Secret("Pw9Secret");
//  - the LocalHttpServer notes every "pwd" form field it receives and every "password" and "token"
//    member of the JSON it answers (NoteExchange);
//  - the service double gives the tokens and the visitor passwords it makes up a form of their own,
//    "dbltok" and "dblpw" followed by random characters, so they are recognised wherever they land,
//    also when the double runs as a program of its own.
// All of it is safe from any thread (the servers note secrets on theirs).
class Secrets {
 public:
  // Texts shorter than this are not noted: a secret like "t" would be found in any file by chance.
  static constexpr std::size_t kShortest = 5;

  static void Add(std::string_view secret);
  // The secrets of one exchange with a test's server.
  static void NoteExchange(const httplib::Request& request, const httplib::Response& response);

  // "<file>: holds the secret \"<secret>\"" for every regular file under `root` (links not followed)
  // that holds a known secret in the clear.
  static std::vector<std::string> FindIn(const std::filesystem::path& root);
};

// Notes `secret` as a secret of the test run and returns it.
inline std::string Secret(std::string secret) {
  Secrets::Add(secret);
  return secret;
}

}  // namespace support
