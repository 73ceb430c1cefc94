// The check every test directory makes before it goes: a password or token in the clear in any of
// its files fails the running test. The account tests rely on it, so it is tested itself.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/Secrets.h"
#include "tests/support/TempDir.h"

namespace support {
namespace {

void Write(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

TEST(SecretScanTest, AGameDirectoryWithASecretInAnyFileFailsTheTest) {
  Secret("Planted7Pw");
  EXPECT_NONFATAL_FAILURE(
      {
        TempDir dir{"secret-scan"};
        Write(dir / "deep" / "er" / "bombclear.log", "2026-01-01 [I] [VeskPass] pwd=Planted7Pw\n");
      },
      "deep/er/bombclear.log: holds the secret \"Planted7Pw\"");
  // The same file in a peer's store is the peer's business.
  TempDir peers{"secret-scan-peers", TempDir::Contents::Peers};
  Write(peers / "services.db", "Planted7Pw");
}

TEST(SecretScanTest, OnlySecretsInTheClearInsideTheTreeAreFound) {
  const std::string secret = Secret("Other7Secret");
  Secret("abcd");  // too short to mean anything: not looked for
  TempDir outside{"secret-scan-outside", TempDir::Contents::Peers};
  Write(outside / "kept.txt", secret);
  TempDir dir{"secret-scan"};
  Write(dir / "encoded.txt", "T3RoZXI3U2VjcmV0 Other7Secre t abcd");  // Base64, cut short
  std::filesystem::create_symlink(outside / "kept.txt", dir / "link.txt");
  std::filesystem::create_directory_symlink(outside.Path(), dir / "linked-dir");
  EXPECT_EQ(Secrets::FindIn(dir.Path()), std::vector<std::string>{});
  Write(dir / "prefs.db", std::string("\0\1", 2) + secret + std::string("\0", 1));
  EXPECT_EQ(Secrets::FindIn(dir.Path()),
            std::vector<std::string>{(dir / "prefs.db").string() + ": holds the secret \"Other7Secret\""});
  std::filesystem::remove(dir / "prefs.db");
}

// What the test server was sent as a password and what it answered as a password or a token, at
// any depth, becomes a secret of the run; the double's made-up ones are known by their form.
TEST(SecretScanTest, TheTestServerNotesThePasswordsItGetsAndTheTokensItHandsOut) {
  LocalHttpServer server;
  server.Post(
      "/login",
      LocalHttpServer::Reply(
          200,
          R"({"code":0,"data":{"password":"Answer7Pw","token":"Session7Tok","n":[{"token":"Nested7Tok"}]}})",
          "application/json"));
  httplib::Client client("127.0.0.1", server.port());
  ASSERT_TRUE(client.Post("/login", "username=u&pwd=Sent7Pw", "application/x-www-form-urlencoded"));
  TempDir dir{"secret-scan"};
  Write(dir / "a.txt", "Sent7Pw");
  Write(dir / "b.txt", "Answer7Pw Session7Tok");
  Write(dir / "c.txt", "Nested7Tok");
  Write(dir / "d.txt", "token=dbltok0123456789abcdef0123456789 password=dblpwABCDEFGHJKL");
  std::vector<std::string> found = Secrets::FindIn(dir.Path());
  std::sort(found.begin(), found.end());
  const auto at = [&dir](const char* file, const char* secret) {
    return (dir / file).string() + ": holds the secret \"" + secret + "\"";
  };
  EXPECT_EQ(found, (std::vector<std::string>{at("a.txt", "Sent7Pw"), at("b.txt", "Answer7Pw"),
                                             at("b.txt", "Session7Tok"), at("c.txt", "Nested7Tok"),
                                             at("d.txt", "dblpw"), at("d.txt", "dbltok")}));
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) std::filesystem::remove(dir / name);
}

}  // namespace
}  // namespace support
