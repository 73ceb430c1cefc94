// bombclear-config: the maker's tool for the packaged configuration, patch files and bundles.
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/storage/BuildSettings.h"
#include "tools/bombclear-config/Commands.h"

namespace {

constexpr const char* kUsage =
    "usage: bombclear-config [--settings FILE] COMMAND ARGS\n"
    "  encrypt-config IN OUT   encipher the plain Config.json IN into OUT with the build's DESKey\n"
    "  decrypt-config IN       print the plain text of the enciphered Config.json IN\n"
    "  md5 FILE                print the MD5 digest of FILE\n"
    "  patch-index [--version N] DIR\n"
    "                          print the \"Patches\" object for the files of DIR (Version N, default 1)\n"
    "  pack-bundle OUT FILE... pack FILEs into the bundle OUT (.json template, .txt text, else bytes;\n"
    "                          prefix template:, text: or bytes: to choose)\n"
    "  --settings FILE         use another build's settings file for its keys\n";

// Exit code 1 stands for a command that failed and 2 for wrong usage, which callers pass
// explicitly.
int Fail(const std::string& message, int code = 1) {
  std::cerr << "bombclear-config: " << message << '\n';
  return code;
}

// The whole text must be a number that fits an int: "3x" fails because parsing stops at "x", an
// empty text fails at once, and "-1" is accepted.
bool ParseInt(const std::string& text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int Run(std::vector<std::string> args) {
  // The option is recognised only as the first argument and is applied before the command runs,
  // since the commands take their key from these settings. After the removal args[0] is the
  // command. A lone "--settings" without a file ends in the error for unknown commands.
  if (args.size() >= 2 && args[0] == "--settings") {
    PelPlugin::BuildSettings::UseFile(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cerr << kUsage;
    // Asking for help succeeds with 0; giving no command prints the same text but counts as wrong
    // usage.
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  using namespace bombclear::config;
  if (command == "encrypt-config" && args.size() == 2) {
    EncryptConfig(args[0], args[1]);
  } else if (command == "decrypt-config" && args.size() == 1) {
    DecryptConfig(args[0], std::cout);
  } else if (command == "md5" && args.size() == 1) {
    Md5(args[0], std::cout);
  } else if (command == "patch-index" && (args.size() == 1 || (args.size() == 3 && args[0] == "--version"))) {
    int version = 1;
    if (args.size() == 3 && !ParseInt(args[1], version))
      return Fail("--version needs an integer, got " + args[1], 2);
    // DIR is the last argument in both accepted forms, so back() finds it with or without
    // --version.
    PatchIndex(args.back(), version, std::cout);
  } else if (command == "pack-bundle" && args.size() >= 2) {
    PackBundle(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
  } else {
    return Fail("unknown command or wrong arguments: " + command + " (see --help)", 2);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetQuiet(true);  // the tool reports its own one-line errors
  // CommandError does not derive from std::exception, so it needs a handler of its own; the second
  // one catches library errors such as those of the file system.
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const bombclear::config::CommandError& error) {
    return Fail(error.message);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
