#include "foundation/json/JsonWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// What follows the backslash for each byte that a string cannot hold as it is: the letter of a
// short escape, 'u' for a \u00XX unit, 'x' for the first byte of a non-ASCII character; 0 for the
// bytes written unchanged (32..126 except '"' and '\\').
constexpr std::array<char, 256> kEscapeLetter = [] {
  std::array<char, 256> letters{};
  for (int c = 0; c < 256; ++c)
    letters[static_cast<size_t>(c)] = c < 32 || c == 127 ? 'u' : c > 127 ? 'x' : 0;
  letters['"'] = '"';
  letters['\\'] = '\\';
  letters['\n'] = 'n';
  letters['\r'] = 'r';
  letters['\t'] = 't';
  letters['\f'] = 'f';
  letters['\b'] = 'b';
  return letters;
}();

// Input bytes escaped per step, and the room their text needs: a byte gives at most six
// characters, and a character begun before the step's end may run three bytes past it.
constexpr size_t kEscapeSlice = 4096;
constexpr size_t EscapeRoom(size_t length) {
  return 6 * length + 18;
}

char* PutUnitEscape(char* out, uint32_t unit) {
  out[0] = '\\';
  out[1] = 'u';
  out[2] = kHex[(unit >> 12) & 0xF];
  out[3] = kHex[(unit >> 8) & 0xF];
  out[4] = kHex[(unit >> 4) & 0xF];
  out[5] = kHex[unit & 0xF];
  return out + 6;
}

// The high bit of each byte of `word` that needs an escape: below 32, '"', '\\', 127 or non-ASCII.
// A borrow may also mark a byte above a marked one, so only the lowest mark is exact.
template <class Word>
Word SpecialBytes(Word word) {
  constexpr Word kOnes = static_cast<Word>(0x0101010101010101ULL);
  Word special = ((word - kOnes * 0x20) & ~word) | word;
  for (Word c : {Word{'"'}, Word{'\\'}, Word{0x7F}}) {
    Word x = word ^ (kOnes * c);
    special |= (x - kOnes) & ~x;
  }
  return special & (kOnes * 0x80);
}

// Index of the first byte whose high bit is set in a little-endian word (nonzero).
template <class Word>
size_t FirstMarked(Word marks) {
  return static_cast<size_t>(__builtin_ctzll(marks)) / 8;
}

template <class Word>
Word Load(const unsigned char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

template <class Word>
void Store(char* out, Word word) {
  std::memcpy(out, &word, sizeof word);
}

// Copies the leading bytes of [p, p + left) that need no escape to `out` and gives their count.
// Blocks are copied before they are tested, so it may store up to `left` bytes; those past the
// count are written over by what follows. A text's last block is read to end at its last byte,
// overlapping bytes already known to be plain, so no read goes past the text.
inline size_t CopyPlain(char* out, const unsigned char* p, size_t left) {
  if constexpr (std::endian::native == std::endian::little) {
#if defined(__SSE2__)
    if (left >= 16) {
      // A signed comparison below 32 also catches every non-ASCII byte.
      auto special = [](__m128i bytes) {
        __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
                                     _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F))));
        return static_cast<unsigned>(_mm_movemask_epi8(marks));
      };
      size_t done = 0;
      for (; left - done >= 16; done += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), bytes);
        if (unsigned marks = special(bytes)) return done + static_cast<size_t>(__builtin_ctz(marks));
      }
      if (done == left) return left;
      size_t last = left - 16;
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + last));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last), bytes);
      unsigned marks = special(bytes);
      return marks ? last + static_cast<size_t>(__builtin_ctz(marks)) : left;
    }
#else
    if (left >= 16) {
      size_t done = 0;
      for (; left - done >= 8; done += 8) {
        auto word = Load<uint64_t>(p + done);
        Store(out + done, word);
        if (uint64_t marks = SpecialBytes(word)) return done + FirstMarked(marks);
      }
      if (done == left) return left;
      size_t last = left - 8;
      auto word = Load<uint64_t>(p + last);
      Store(out + last, word);
      uint64_t marks = SpecialBytes(word);
      return marks ? last + FirstMarked(marks) : left;
    }
#endif
    // Short texts (most member names) as two blocks that may overlap.
    auto two_blocks = [&](auto block) -> size_t {
      using Word = decltype(block);
      size_t last = left - sizeof(Word);
      auto first = Load<Word>(p), second = Load<Word>(p + last);
      Store(out, first);
      Store(out + last, second);
      if (Word marks = SpecialBytes(first)) return FirstMarked(marks);
      Word marks = SpecialBytes(second);
      return marks ? last + FirstMarked(marks) : left;
    };
    if (left >= 8) return two_blocks(uint64_t{});
    if (left >= 4) return two_blocks(uint32_t{});
  }
  size_t done = 0;
  for (; done < left && kEscapeLetter[p[done]] == 0; ++done) out[done] = static_cast<char>(p[done]);
  return done;
}

// Escapes the characters that begin in [p, stop) into `out`, which has EscapeRoom(stop - p); the
// last one may read on up to `end`. Leaves p after it and gives the end of the text written.
char* EscapeSome(char* out, const unsigned char*& p, const unsigned char* stop, const unsigned char* end) {
  while (true) {
    size_t plain = CopyPlain(out, p, static_cast<size_t>(stop - p));
    p += plain;
    out += plain;
    if (p == stop) return out;
    char letter = kEscapeLetter[*p];
    if (letter == 'u') {
      out = PutUnitEscape(out, *p++);
    } else if (letter != 'x') {
      ++p;
      out[0] = '\\';
      out[1] = letter;
      out += 2;
    } else {
      // Text that forms no character is written as U+FFFD, a byte at a time.
      Utf8Character character = DecodeUtf8(p, end);
      p += character.length ? character.length : 1;
      uint32_t code = character.code;
      if (code >= 0x10000) {
        code -= 0x10000;
        out = PutUnitEscape(out, 0xD800 + (code >> 10));
        out = PutUnitEscape(out, 0xDC00 + (code & 0x3FF));
      } else {
        out = PutUnitEscape(out, code);
      }
    }
    if (p >= stop) return out;
  }
}

// Room for a written integer or floating-point number.
constexpr size_t kNumberRoom = kGeneralTextMax + 4;

template <class I>
char* PutInteger(char* out, I value) {
  return std::to_chars(out, out + 24, value).ptr;
}

template <class T>
char* PutNumber(char* out, T value) {
  if (std::isnan(value) || std::isinf(value)) {
    // Not representable in JSON.
    std::memcpy(out, "null", 4);
    return out + 4;
  }
  return WriteGeneral(out, value, WholeText::PointZero);
}

template <class I>
void AppendInteger(std::string& out, I value) {
  char text[24];
  out.append(text, static_cast<size_t>(PutInteger(text, value) - text));
}

template <class T>
void AppendNumber(std::string& out, T value) {
  char text[kNumberRoom];
  out.append(text, static_cast<size_t>(PutNumber(text, value) - text));
}

// The text of a tree gathered in a local buffer and handed to the output string in large pieces:
// one append per piece instead of one per token. (Gathering the whole text before one append
// would spare the string's copies as it grows, but holding both at once makes the heap give its
// memory back and fault it in again on every write.)
class TextChunk {
 public:
  static constexpr size_t kSize = 30000;
  static_assert(EscapeRoom(kEscapeSlice) + 4 <= kSize);

  explicit TextChunk(std::string& out) : out_(out) {}
  // Room for `length` (at most kSize) characters at the pointer given; Commit ends them.
  char* Room(size_t length) {
    if (static_cast<size_t>(end_ - next_) < length) Flush();
    return next_;
  }
  void Commit(char* end) { next_ = end; }
  void Put(char c) { *Room(1) = c, ++next_; }
  // A short text as it is.
  void PutText(std::string_view text) {
    char* out = Room(text.size());
    std::memcpy(out, text.data(), text.size());
    Commit(out + text.size());
  }
  // `text` quoted and escaped, with `before` (if any) ahead of it and `after` (if any) behind it.
  void PutEscaped(std::string_view text, char before = 0, char after = 0) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    if (text.size() <= kEscapeSlice) {
      char* out = Room(EscapeRoom(text.size()) + 4);
      if (before) *out++ = before;
      *out++ = '"';
      out = EscapeSome(out, p, end, end);
      *out++ = '"';
      if (after) *out++ = after;
      Commit(out);
      return;
    }
    if (before) Put(before);
    Put('"');
    while (p < end) {
      const auto* stop = p + std::min(static_cast<size_t>(end - p), kEscapeSlice);
      Commit(EscapeSome(Room(EscapeRoom(kEscapeSlice)), p, stop, end));
    }
    Put('"');
    if (after) Put(after);
  }
  // The text of a scalar, as Write gives it.
  void PutValue(std::string_view text) { PutEscaped(text); }
  void PutValue(int32_t value) { Commit(PutInteger(Room(kNumberRoom), value)); }
  void PutValue(int64_t value) { Commit(PutInteger(Room(kNumberRoom), value)); }
  void PutValue(float value) { Commit(PutNumber(Room(kNumberRoom), value)); }
  void PutValue(double value) { Commit(PutNumber(Room(kNumberRoom), value)); }
  void PutValue(bool value) { PutText(value ? std::string_view("true") : std::string_view("false")); }
  void PutNull() { PutText("null"); }
  size_t Pending() const { return static_cast<size_t>(next_ - buffer_); }
  void Flush() {
    out_.append(buffer_, Pending());
    next_ = buffer_;
  }

 private:
  std::string& out_;
  char buffer_[kSize];
  char* next_ = buffer_;
  char* const end_ = buffer_ + kSize;
};

// Member names as written, kept by the address of their text: a parsed document holds each
// distinct name once, and its objects repeat the same few, so each name is escaped once per tree
// instead of once per member. A tree cannot change while it is written, so within one write an
// address stands for one text throughout.
class NameTexts {
 public:
  // `name` quoted and escaped, then ':', with `comma` (if any) ahead of it.
  void Put(TextChunk& chunk, std::string_view name, char comma) {
    if (name.size() > kLongestName) {
      if (comma) chunk.Put(comma);
      chunk.PutEscaped(name, 0, ':');
      return;
    }
    char* out = chunk.Room(EscapeRoom(kLongestName) + 4);
    *out = comma;
    out += comma != 0;
    auto address = reinterpret_cast<uintptr_t>(name.data());
    Slot& slot = slots_[(address >> 4 ^ address >> 12) % kSlots];
    if (slot.name == name.data() && slot.size == name.size()) {
      std::memcpy(out, slot.text, sizeof slot.text);
      chunk.Commit(out + slot.length);
      return;
    }
    char* begin = out;
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    const auto* end = p + name.size();
    *out++ = '"';
    out = EscapeSome(out, p, end, end);
    *out++ = '"';
    *out++ = ':';
    chunk.Commit(out);
    auto length = static_cast<size_t>(out - begin);
    if (length > sizeof slot.text) return;
    slot.name = name.data();
    slot.size = static_cast<uint8_t>(name.size());
    slot.length = static_cast<uint8_t>(length);
    std::memcpy(slot.text, begin, length);
  }
  // Forgets every name (when code outside the writer has run and may have changed the tree).
  void Clear() { slots_ = {}; }

 private:
  static constexpr size_t kSlots = 256;
  static constexpr size_t kLongestName = 18;  // kept only when the written text fits a slot
  struct Slot {
    const char* name = nullptr;
    uint8_t size = 0;
    uint8_t length = 0;
    char text[22] = {};
  };
  std::array<Slot, kSlots> slots_{};
};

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
  // Escaped a piece at a time into a local buffer and appended from there: growing the string
  // by the room a piece might need would fill that room with zeros first.
  constexpr size_t kPiece = 1024;
  char buffer[EscapeRoom(kPiece) + 2];
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  char* next = buffer;
  *next++ = '"';
  while (true) {
    const auto* stop = p + std::min(static_cast<size_t>(end - p), kPiece);
    next = EscapeSome(next, p, stop, end);
    if (p >= end) break;
    out.append(buffer, static_cast<size_t>(next - buffer));
    next = buffer;
  }
  *next++ = '"';
  out.append(buffer, static_cast<size_t>(next - buffer));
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
  TextChunk chunk(*out_);
  NameTexts names;
  // A scalar of the model's own kinds is written here; any other goes through its Write, inside a
  // context of its own so that the writer adds nothing around it. The kinds are told apart by the
  // identity of their type descriptions (a name comparison costs more than the writing); should a
  // description ever be duplicated, the token only takes the slower way.
  auto scalar = [&](const JToken* item) {
    const std::type_info* type = &typeid(*item);
    auto is = [type](const std::type_info& kind) { return type == &kind; };
    if (is(typeid(JString))) {
      chunk.PutValue(std::string_view(static_cast<const JString*>(item)->value));
    } else if (is(typeid(JInt))) {
      chunk.PutValue(static_cast<const JInt*>(item)->value);
    } else if (is(typeid(JFloat))) {
      chunk.PutValue(static_cast<const JFloat*>(item)->value);
    } else if (is(typeid(JDouble))) {
      chunk.PutValue(static_cast<const JDouble*>(item)->value);
    } else if (is(typeid(JLong))) {
      chunk.PutValue(static_cast<const JLong*>(item)->value);
    } else if (is(typeid(JBool))) {
      chunk.PutValue(static_cast<const JBool*>(item)->value);
    } else if (item->IsNull() || item->IsNone()) {
      chunk.PutNull();
    } else {
      chunk.Flush();
      WriterContext context;
      context.InArray = true;
      contexts_.push_back(context);
      item->Write(*this);
      contexts_.pop_back();
      names.Clear();
    }
  };
  // A scalar held in place in its collection (see ValueSlot) is written from there.
  auto held_scalar = [&](const ValueSlot& slot) {
    switch (slot.kind()) {
      case ValueSlot::Kind::String:
        chunk.PutValue(slot.Text());
        break;
      case ValueSlot::Kind::Int:
        chunk.PutValue(slot.IntValue());
        break;
      case ValueSlot::Kind::Float:
        chunk.PutValue(slot.FloatValue());
        break;
      case ValueSlot::Kind::Double:
        chunk.PutValue(slot.DoubleValue());
        break;
      case ValueSlot::Kind::Long:
        chunk.PutValue(slot.LongValue());
        break;
      case ValueSlot::Kind::Bool:
        chunk.PutValue(slot.BoolValue());
        break;
      default:
        chunk.PutNull();
        break;
    }
  };
  // Depth-first with an explicit stack: a frame per open collection and the next item to write.
  struct Frame {
    const StoredMember* members;  // objects
    const ValueSlot* items;       // arrays
    size_t next;
    size_t count;
    bool object;  // (an empty collection's list may be null, so the pointers cannot tell)
  };
  std::vector<Frame> open;
  auto start = [&](const JToken* collection) {
    if (collection->IsObject()) {
      auto members = static_cast<const JObject*>(collection)->StoredMembers();
      chunk.Put('{');
      open.push_back({members.data(), nullptr, 0, members.size(), true});
    } else {
      auto items = static_cast<const JArray*>(collection)->Slots();
      chunk.Put('[');
      open.push_back({nullptr, items.data(), 0, items.size(), false});
    }
  };
  // A stream sink gets the text in pieces of about the usual size.
  auto flush_to_sink = [&] {
    if (!sink_ || own_.size() + chunk.Pending() < kSinkFlushSize) return;
    chunk.Flush();
    Flush();
  };
  start(&root);
  while (!open.empty()) {
    Frame& frame = open.back();
    if (frame.next == frame.count) {
      chunk.Put(frame.object ? '}' : ']');
      open.pop_back();
      flush_to_sink();
      continue;
    }
    size_t position = frame.next++;
    char comma = position > 0 ? ',' : 0;
    const ValueSlot* slot;
    if (frame.object) {
      const StoredMember& member = frame.members[position];
      // Trees are far larger than the caches: ask for the next value while this one is written.
      if (position + 1 < frame.count) __builtin_prefetch(frame.members[position + 1].value.Referenced());
      names.Put(chunk, member.key, comma);
      slot = &member.value;
    } else {
      if (position + 1 < frame.count) __builtin_prefetch(frame.items[position + 1].Referenced());
      if (comma) chunk.Put(comma);
      slot = &frame.items[position];
    }
    const JToken* item = slot->HeldToken();
    if (!item)
      held_scalar(*slot);
    else if (item->IsObject() || item->IsArray())
      start(item);
    else
      scalar(item);
  }
  chunk.Flush();
  // As after the collection's end.
  if (contexts_.size() == 1)
    has_reached_end_ = true;
  else
    contexts_.back().ExpectingValue = false;
  wrote_anything_ = true;
  if (sink_ && (has_reached_end_ || own_.size() >= kSinkFlushSize)) Flush();
}

}  // namespace PelPlugin::Data::Json
