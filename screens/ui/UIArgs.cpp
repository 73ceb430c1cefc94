#include "screens/ui/UIArgs.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace PelUI::detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  if (status != 0 || readable == nullptr) return type.name();
  // The library's spelling of std::string is long enough to bury the rest of the line.
  std::string name = readable.get();
  const std::string longString =
      "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  for (size_t at = name.find(longString); at != std::string::npos; at = name.find(longString, at)) {
    name.replace(at, longString.size(), "std::string");
  }
  return name;
}

}  // namespace PelUI::detail
