// jsontool parse FILE   prints the compact text of the document (exit 0), or the error (exit 1)
// jsontool pretty FILE  prints the pretty form (tabs), or the error (exit 1)
//
// The maker checks text tables and configuration files with it: the file is read exactly as the
// game reads it (comments and single-quoted strings allowed, the top level an object or array).
// Errors go to standard error; a usage error exits with 2.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "foundation/json/JToken.h"
#include "foundation/json/JsonException.h"

namespace {

int Usage() {
  std::cerr << "usage: jsontool parse FILE | jsontool pretty FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using PelPlugin::Data::Json::JsonException;
  using PelPlugin::Data::Json::JToken;
  using PelPlugin::Data::Json::JTokenRef;

  if (argc != 3) return Usage();
  std::string command = argv[1];
  if (command != "parse" && command != "pretty") return Usage();

  std::ifstream file(argv[2], std::ios::binary);
  if (!file) {
    std::cerr << "Can't read " << argv[2] << "\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::cerr << "Can't read " << argv[2] << "\n";
    return 1;
  }

  try {
    JTokenRef document = JToken::Parse(text);
    // A file of only white space and comments holds no document: nothing to print.
    if (document)
      std::cout << (command == "parse" ? document->ToString() : document->ToFormatString()) << "\n";
  } catch (const JsonException& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
