// Fuzzes the JSON layer with arbitrary bytes:
//  - JToken::Parse (the direct tree builder) and the pull reader must agree on every input, in the
//    tree they build or the message they raise;
//  - a parsed tree written compactly and pretty must read back as the same tree (floats within the
//    precision the writer keeps), and lookups on it must never fail unexpectedly.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/json/Json.h"
#include "foundation/json/TokenParser.h"

namespace {

using namespace PelPlugin::Data::Json;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_json: %s\n%s\n", what, detail.c_str());
  std::abort();
}

std::string Outcome(JTokenRef (*parse)(std::string_view), std::string_view text, JTokenRef* tree) {
  try {
    JTokenRef token = parse(text);
    if (tree) *tree = token;
    return token ? "token " + token->ToString() : std::string("none");
  } catch (const JsonException& e) {
    return std::string("error ") + e.what();
  }
}

JTokenRef ParseFast(std::string_view text) {
  return JToken::Parse(text);
}

bool Close(double a, double b, double relative) {
  if (a == b) return true;
  return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

// The escaped form of a string: invalid UTF-8 is written as U+FFFD, so compare what is written.
std::string Written(const std::string& text) {
  JsonWriter writer;
  writer.WriteArrayStart();
  writer.Write(std::string_view(text));
  writer.WriteArrayEnd();
  return writer.ToString();
}

// Same shape, kinds, keys, strings and integers; floats and doubles as far as the text keeps them.
void ExpectSame(const JTokenRef& left, const JTokenRef& right) {
  std::vector<std::pair<const JToken*, const JToken*>> pending{{left.Get(), right.Get()}};
  while (!pending.empty()) {
    auto [a, b] = pending.back();
    pending.pop_back();
    if (a->Type() != b->Type())
      Fail("kinds differ after a round trip", a->ToString() + " / " + b->ToString());
    if (auto* fa = dynamic_cast<const JFloat*>(a)) {
      auto* fb = dynamic_cast<const JFloat*>(b);
      if (!fb || !Close(fa->value, fb->value, 1e-6))
        Fail("float differs", a->ToString() + " / " + b->ToString());
    } else if (auto* da = dynamic_cast<const JDouble*>(a)) {
      // A double within the float range reads back as a float (every such fraction does).
      auto* db = dynamic_cast<const JDouble*>(b);
      bool same =
          db ? Close(da->value, db->value, 1e-14) : b->GetFloat() && Close(da->value, b->AsDouble(), 1e-6);
      if (!same) Fail("double differs", a->ToString() + " / " + b->ToString());
    } else if (auto* sa = dynamic_cast<const JString*>(a)) {
      if (Written(sa->value) != Written(b->AsString())) Fail("string differs", Written(sa->value));
    } else if (a->IsObject()) {
      const auto& ma = static_cast<const JObject*>(a)->Members();
      const auto& mb = static_cast<const JObject*>(b)->Members();
      if (ma.size() != mb.size()) Fail("member count differs", a->ToString());
      for (size_t i = 0; i < ma.size(); ++i) {
        if (Written(ma[i].key) != Written(mb[i].key)) Fail("key differs", Written(ma[i].key));
        pending.emplace_back(ma[i].value.Get(), mb[i].value.Get());
      }
    } else if (a->IsArray()) {
      const auto& ia = static_cast<const JArray*>(a)->Items();
      const auto& ib = static_cast<const JArray*>(b)->Items();
      if (ia.size() != ib.size()) Fail("element count differs", a->ToString());
      for (size_t i = 0; i < ia.size(); ++i) pending.emplace_back(ia[i].Get(), ib[i].Get());
    } else if (!a->Equals(*b)) {
      Fail("value differs", a->ToString() + " / " + b->ToString());
    }
  }
}

// Lookups with pieces of the input as names and paths answer or raise the model's own exceptions.
void Probe(const JTokenRef& tree, std::string_view text) {
  std::string_view piece = text.substr(0, std::min<size_t>(text.size(), 12));
  try {
    tree->Get(piece)->OptString("x");
  } catch (const JsonException&) {
  }
  try {
    (*tree)[piece]->OptInt(1);
  } catch (const JsonException&) {
  }
  for (const JTokenRef& item : *tree->AsCollection()) {
    item->OptDouble(0);
    item->OptBool(false);
    item->OptString();
    item->GetHashCode();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  JTokenRef tree;
  std::string fast = Outcome(ParseFast, text, &tree);
  std::string slow = Outcome(ParseWithReader, text, nullptr);
  if (fast != slow) Fail("JToken::Parse and the reader disagree", fast + "\n---\n" + slow);
  if (!tree) return 0;

  for (bool pretty : {false, true}) {
    std::string written = pretty ? tree->ToFormatString() : tree->ToString();
    JTokenRef back;
    std::string outcome = Outcome(ParseFast, written, &back);
    if (!back) Fail("written text does not read back", written + "\n" + outcome);
    ExpectSame(tree, back);
  }
  Probe(tree, text);
  return 0;
}
