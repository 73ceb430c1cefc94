// Fuzzes the reader of downloaded bundles with arbitrary bytes: it either refuses the input with a
// reason or gives a bundle whose every entry has a plain name, and which, written again, reads
// back as the same entries.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/update/Bundle.h"
#include "foundation/update/SafePath.h"

namespace {

using PelPlugin::Update::Bundle;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_bundle: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto bundle = Bundle::Read({data, size}, &error);
  if (!bundle) {
    if (error.empty()) Fail("refused without a reason", std::to_string(size) + " bytes");
    return 0;
  }
  for (const auto& entry : bundle->Entries()) {
    if (!PelPlugin::Update::IsPlainFileName(entry.name))
      Fail("entry name is not a plain file name", entry.name);
    if (bundle->Find(entry.name, entry.kind) == nullptr) Fail("entry cannot be found by name", entry.name);
  }
  const auto written = bundle->Write();
  const auto back = Bundle::Read(written, &error);
  if (!back) Fail("a written bundle is refused", error);
  if (back->Entries().size() != bundle->Entries().size()) Fail("entry count changed", "");
  for (size_t i = 0; i < back->Entries().size(); ++i) {
    const auto& a = bundle->Entries()[i];
    const auto& b = back->Entries()[i];
    if (a.kind != b.kind || a.name != b.name || a.data != b.data)
      Fail("entry changed on the way back", a.name);
  }
  return 0;
}
