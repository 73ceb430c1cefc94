// Fuzzes the automation script parser with arbitrary text: it refuses the script with the number
// of a line, or gives steps whose numbers are all finite and within the documented bounds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/automation/Script.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_script: %s\n%s\n", what, detail.c_str());
  std::abort();
}

bool Within(float value, float bound) {
  return std::isfinite(value) && std::fabs(value) <= bound;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = engine::Script::Parse(text, error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) Fail("refused without a line number", error);
    return 0;
  }
  for (const auto& step : script->steps) {
    const std::string where = "line " + std::to_string(step.line);
    if (!Within(step.from.x, 100000) || !Within(step.from.y, 100000) || !Within(step.to.x, 100000) ||
        !Within(step.to.y, 100000)) {
      Fail("position out of bounds", where);
    }
    if (!std::isfinite(step.seconds) || step.seconds < 0 || step.seconds > 3600)
      Fail("duration out of bounds", where);
    if (!Within(step.wheel, 1000)) Fail("wheel turn out of bounds", where);
    if (step.line < 1) Fail("step without a line", where);
  }
  return 0;
}
