#include "foundation/json/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/json/JArray.h"
#include "foundation/json/JBool.h"
#include "foundation/json/JDouble.h"
#include "foundation/json/JFloat.h"
#include "foundation/json/JInt.h"
#include "foundation/json/JLong.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JString.h"
#include "foundation/json/JsonException.h"
#include "foundation/json/NumberFormat.h"
#include "foundation/json/Utf8Text.h"

namespace PelPlugin::Data::Json {

namespace {

constexpr size_t kSinkFlushSize = 64 * 1024;
constexpr char kHex[] = "0123456789ABCDEF";

// Bytes written as they are inside a string: 32..126 except '"' and '\'.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 32; c <= 126; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

void AppendUnitEscape(std::string& out, uint32_t unit) {
  char text[6] = {'\\',
                  'u',
                  kHex[(unit >> 12) & 0xF],
                  kHex[(unit >> 8) & 0xF],
                  kHex[(unit >> 4) & 0xF],
                  kHex[unit & 0xF]};
  out.append(text, 6);
}

template <class I>
void AppendInteger(std::string& out, I value) {
  char text[24];
  auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, static_cast<size_t>(result.ptr - text));
}

template <class T>
void AppendNumber(std::string& out, T value) {
  if (std::isnan(value) || std::isinf(value)) {
    // Not representable in JSON.
    out += "null";
    return;
  }
  size_t start = out.size();
  AppendGeneral(out, value);
  for (size_t i = start; i < out.size(); ++i)
    if (out[i] == '.' || out[i] == 'E') return;
  out += ".0";
}

}  // namespace

JsonWriter::JsonWriter() : out_(&own_) {
  Reset();
}

JsonWriter::JsonWriter(std::string& builder) : out_(&builder), owns_buffer_(false) {
  Reset();
}

JsonWriter::JsonWriter(std::ostream& sink) : out_(&own_), sink_(&sink), owns_buffer_(false) {
  Reset();
}

JsonWriter::~JsonWriter() {
  try {
    Flush();
  } catch (...) {
    // A failing stream reports through its own state.
  }
}

void JsonWriter::Flush() {
  if (!sink_ || own_.empty()) return;
  sink_->write(own_.data(), static_cast<std::streamsize>(own_.size()));
  own_.clear();
}

std::string JsonWriter::ToString() const {
  return owns_buffer_ ? own_ : std::string();
}

std::string JsonWriter::TakeString() {
  if (!owns_buffer_) return std::string();
  std::string text = std::move(own_);
  own_.clear();
  return text;
}

void JsonWriter::Reset() {
  Flush();
  has_reached_end_ = false;
  wrote_anything_ = false;
  contexts_.clear();
  contexts_.emplace_back();
  if (owns_buffer_) own_.clear();
}

void JsonWriter::SetIndentValue(int32_t value) {
  if (indent_value_ != 0) indentation_ = indentation_ / indent_value_ * value;
  indent_value_ = value;
}

inline void JsonWriter::DoValidation(Condition condition) {
  WriterContext& context = contexts_.back();
  if (!context.ExpectingValue) ++context.Count;
  if (!validate_) return;
  if (has_reached_end_) throw JsonException("A complete JSON symbol has already been written");
  switch (condition) {
    case Condition::InArray:
      if (!context.InArray) throw JsonException("Can't close an array here");
      break;
    case Condition::InObject:
      if (!context.InObject || context.ExpectingValue) throw JsonException("Can't close an object here");
      break;
    case Condition::NotAProperty:
      if (context.InObject && !context.ExpectingValue) throw JsonException("Expected a property");
      break;
    case Condition::Property:
      if (!context.InObject || context.ExpectingValue) throw JsonException("Can't add a property here");
      break;
    case Condition::Value:
      if (!context.InArray && !(context.InObject && context.ExpectingValue))
        throw JsonException("Can't add a value here");
      break;
  }
}

inline void JsonWriter::PutNewline(bool add_comma) {
  const WriterContext& context = contexts_.back();
  if (context.ExpectingValue) return;
  if (add_comma && context.Count > 1) *out_ += ',';
  if (pretty_print_ && wrote_anything_) *out_ += '\n';
}

inline void JsonWriter::Indent() {
  if (pretty_print_ && !contexts_.back().ExpectingValue && indentation_ > 0)
    out_->append(static_cast<size_t>(indentation_), '\t');
}

inline void JsonWriter::Put(std::string_view text) {
  Indent();
  out_->append(text);
  wrote_anything_ = true;
}

void JsonWriter::PutString(std::string_view text) {
  Indent();
  AppendEscaped(*out_, text);
  wrote_anything_ = true;
}

void JsonWriter::AppendEscaped(std::string& out, std::string_view text) {
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char* run = p;
    // Eight plain bytes at a time: none below 32, none of '"', '\\', 127, none non-ASCII.
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      constexpr uint64_t kOnes = 0x0101010101010101ULL;
      constexpr uint64_t kHighs = 0x8080808080808080ULL;
      uint64_t special = ((word - kOnes * 0x20) & ~word) | word;
      for (uint64_t c : {uint64_t{'"'}, uint64_t{'\\'}, uint64_t{0x7F}}) {
        uint64_t x = word ^ (kOnes * c);
        special |= (x - kOnes) & ~x;
      }
      if (special & kHighs) break;
      p += 8;
    }
    while (p < end && kPlain[*p]) ++p;
    out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    if (p == end) break;
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\b':
          out += "\\b";
          break;
        default:
          AppendUnitEscape(out, c);
      }
      continue;
    }
    // Text that forms no character is written as U+FFFD, a byte at a time.
    Utf8Character character = DecodeUtf8(p, end);
    p += character.length ? character.length : 1;
    uint32_t code = character.code;
    if (code >= 0x10000) {
      code -= 0x10000;
      AppendUnitEscape(out, 0xD800 + (code >> 10));
      AppendUnitEscape(out, 0xDC00 + (code & 0x3FF));
    } else {
      AppendUnitEscape(out, code);
    }
  }
  out += '"';
}

inline void JsonWriter::BeginScalar() {
  DoValidation(Condition::Value);
  PutNewline();
  Indent();
}

inline void JsonWriter::EndScalar() {
  contexts_.back().ExpectingValue = false;
  wrote_anything_ = true;
  if (sink_ && own_.size() >= kSinkFlushSize) Flush();
}

void JsonWriter::CloseContext() {
  if (contexts_.size() > 1) contexts_.pop_back();
  if (contexts_.size() == 1) {
    has_reached_end_ = true;
  } else {
    contexts_.back().ExpectingValue = false;
  }
  if (pretty_print_) indentation_ = std::max(0, indentation_ - indent_value_);
}

void JsonWriter::WriteObjectStart() {
  DoValidation(Condition::NotAProperty);
  PutNewline();
  Put("{");
  WriterContext context;
  context.InObject = true;
  contexts_.push_back(context);
  if (pretty_print_) indentation_ += indent_value_;
}

void JsonWriter::WriteObjectEnd() {
  DoValidation(Condition::InObject);
  PutNewline(false);
  CloseContext();
  Put("}");
  if (sink_ && (has_reached_end_ || own_.size() >= kSinkFlushSize)) Flush();
}

void JsonWriter::WriteArrayStart() {
  DoValidation(Condition::NotAProperty);
  PutNewline();
  Put("[");
  WriterContext context;
  context.InArray = true;
  contexts_.push_back(context);
  if (pretty_print_) indentation_ += indent_value_;
}

void JsonWriter::WriteArrayEnd() {
  DoValidation(Condition::InArray);
  PutNewline(false);
  CloseContext();
  Put("]");
  if (sink_ && (has_reached_end_ || own_.size() >= kSinkFlushSize)) Flush();
}

void JsonWriter::WritePropertyName(std::string_view name) {
  DoValidation(Condition::Property);
  PutNewline();
  PutString(name);
  *out_ += pretty_print_ ? ": " : ":";
  contexts_.back().ExpectingValue = true;
}

void JsonWriter::Write(bool value) {
  BeginScalar();
  *out_ += value ? "true" : "false";
  EndScalar();
}

void JsonWriter::Write(int32_t value) {
  BeginScalar();
  AppendInteger(*out_, value);
  EndScalar();
}

void JsonWriter::Write(int64_t value) {
  BeginScalar();
  AppendInteger(*out_, value);
  EndScalar();
}

void JsonWriter::Write(uint64_t value) {
  BeginScalar();
  AppendInteger(*out_, value);
  EndScalar();
}

void JsonWriter::Write(float value) {
  BeginScalar();
  AppendNumber(*out_, value);
  EndScalar();
}

void JsonWriter::Write(double value) {
  BeginScalar();
  AppendNumber(*out_, value);
  EndScalar();
}

void JsonWriter::Write(std::string_view value) {
  DoValidation(Condition::Value);
  PutNewline();
  PutString(value);
  EndScalar();
}

void JsonWriter::Write(const char* value) {
  if (!value) {
    Write(nullptr);
    return;
  }
  Write(std::string_view(value));
}

void JsonWriter::Write(std::nullptr_t) {
  BeginScalar();
  *out_ += "null";
  EndScalar();
}

void JsonWriter::WriteCompactTree(const JCollection& root) {
  DoValidation(Condition::NotAProperty);
  PutNewline();
  std::string& out = *out_;
  // A scalar of the model's own kinds is written here; any other goes through its Write, inside a
  // context of its own so that the writer adds nothing around it. The kinds are told apart by the
  // identity of their type descriptions (a name comparison costs more than the writing); should a
  // description ever be duplicated, the token only takes the slower way.
  auto scalar = [&](const JToken* item) {
    const std::type_info* type = &typeid(*item);
    auto is = [type](const std::type_info& kind) { return type == &kind; };
    if (is(typeid(JString))) {
      AppendEscaped(out, static_cast<const JString*>(item)->value);
    } else if (is(typeid(JInt))) {
      AppendInteger(out, static_cast<const JInt*>(item)->value);
    } else if (is(typeid(JFloat))) {
      AppendNumber(out, static_cast<const JFloat*>(item)->value);
    } else if (is(typeid(JDouble))) {
      AppendNumber(out, static_cast<const JDouble*>(item)->value);
    } else if (is(typeid(JLong))) {
      AppendInteger(out, static_cast<const JLong*>(item)->value);
    } else if (is(typeid(JBool))) {
      out += static_cast<const JBool*>(item)->value ? "true" : "false";
    } else if (item->IsNull() || item->IsNone()) {
      out += "null";
    } else {
      WriterContext context;
      context.InArray = true;
      contexts_.push_back(context);
      item->Write(*this);
      contexts_.pop_back();
    }
  };
  // Depth-first with an explicit stack: a frame per open collection and the next item to write.
  struct Frame {
    const JObjectMember* members;  // objects
    const JTokenRef* items;        // arrays
    size_t next;
    size_t count;
    bool object;  // (an empty vector's data may be null, so the pointers cannot tell)
  };
  std::vector<Frame> open;
  auto start = [&](const JToken* collection) {
    if (collection->IsObject()) {
      const auto& members = static_cast<const JObject*>(collection)->Members();
      out += '{';
      open.push_back({members.data(), nullptr, 0, members.size(), true});
    } else {
      const auto& items = static_cast<const JArray*>(collection)->Items();
      out += '[';
      open.push_back({nullptr, items.data(), 0, items.size(), false});
    }
  };
  start(&root);
  while (!open.empty()) {
    Frame& frame = open.back();
    if (frame.next == frame.count) {
      out += frame.object ? '}' : ']';
      open.pop_back();
      if (sink_ && own_.size() >= kSinkFlushSize) Flush();
      continue;
    }
    size_t position = frame.next++;
    if (position > 0) out += ',';
    const JToken* item;
    if (frame.object) {
      const JObjectMember& member = frame.members[position];
      // Trees are far larger than the caches: ask for the next token while this one is written.
      if (position + 1 < frame.count) __builtin_prefetch(frame.members[position + 1].value.Get());
      AppendEscaped(out, member.key);
      out += ':';
      item = member.value.Get();
    } else {
      if (position + 1 < frame.count) __builtin_prefetch(frame.items[position + 1].Get());
      item = frame.items[position].Get();
    }
    if (item->IsObject() || item->IsArray())
      start(item);
    else
      scalar(item);
  }
  // As after the collection's end.
  if (contexts_.size() == 1)
    has_reached_end_ = true;
  else
    contexts_.back().ExpectingValue = false;
  wrote_anything_ = true;
  if (sink_ && (has_reached_end_ || own_.size() >= kSinkFlushSize)) Flush();
}

}  // namespace PelPlugin::Data::Json
