// Fuzzes the composite formatter of localized texts: the format text comes from the translation
// tables and the server, so any text must give either a result or an error, never both, and
// never fail otherwise. The first byte picks the culture.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/localization/CompositeFormat.h"
#include "foundation/localization/CultureInfo.h"

namespace {

using PelPlugin::Localization::CultureInfo;
using PelPlugin::Localization::FormatArg;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_format: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static constexpr const char* kCultures[] = {"en-US", "zh-CN", "ja-JP", "de-DE", "fr-FR", ""};
  const CultureInfo& culture = CultureInfo::Get(kCultures[data[0] % std::size(kCultures)]);
  const std::string_view format(reinterpret_cast<const char*>(data + 1), size - 1);
  const FormatArg args[] = {FormatArg(42),
                            FormatArg(-3.25),
                            FormatArg("text"),
                            FormatArg(true),
                            FormatArg(1.5e300),
                            FormatArg(0.1f),
                            FormatArg(std::uint64_t{18446744073709551615ULL})};
  const auto result = PelPlugin::Localization::Format(culture, format, args);
  if (!result.ok() && !result.text.empty()) Fail("an error with a text", std::string(format));
  // Each format item may pad its argument to an alignment of up to a million characters, and a
  // precision or custom pattern grows the text at most in proportion to the format itself.
  const size_t items = static_cast<size_t>(std::count(format.begin(), format.end(), '{'));
  if (result.text.size() > items * 1000000 + 100 * (format.size() + 1) + (1 << 20))
    Fail("result out of proportion", std::string(format));
  return 0;
}
