#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "foundation/json/JToken.h"

namespace PelPlugin::Data::Json {

// How an array element or an object member's value is stored: a token, or a scalar read from text
// that no caller has asked for as a token yet. A parsed document is mostly numbers, strings, bools
// and nulls that are written out or read once; held in place (16 bytes, a string's text in token
// memory) they cost a fraction of a token each, and building and freeing the tree skips them.
//
// The first time a caller asks for the token (indexing, Items(), iteration), the scalar becomes
// one, which the slot keeps from then on: the same element answers the same token every time, so
// identity, sharing and renaming work as for any token. Tokens a caller stores are always kept as
// they are.
class ValueSlot {
 public:
  enum class Kind : uint8_t { Token, Null, Bool, Int, Long, Float, Double, String };

  // (Parsing constructs each value where it is stored: a slot written field by field and then
  // moved whole would wait on the processor forwarding the small writes to the large read.)

  // A null.
  ValueSlot() : int_(0) {}
  // Holds the token (which must not be empty).
  explicit ValueSlot(JTokenRef token) : kind_(Kind::Token) { new (&token_) JTokenRef(std::move(token)); }
  explicit ValueSlot(bool value) : bool_(value), kind_(Kind::Bool) {}
  explicit ValueSlot(int32_t value) : int_(value), kind_(Kind::Int) {}
  explicit ValueSlot(int64_t value) : long_(value), kind_(Kind::Long) {}
  explicit ValueSlot(float value) : float_(value), kind_(Kind::Float) {}
  explicit ValueSlot(double value) : double_(value), kind_(Kind::Double) {}
  // A copy of the text.
  explicit ValueSlot(std::string_view text) : text_(nullptr), kind_(Kind::String) { CopyText(text); }
  ValueSlot(const char*) = delete;  // (would be taken for a bool)

  // A slot moves by its bytes: a held token reference is one pointer, which then belongs to the
  // new place (the old one is left a null that releases nothing). Parsing moves every value once,
  // from the pending values into its collection, so this is kept to a copy of two words.
  ValueSlot(ValueSlot&& other) noexcept { TakeFrom(other); }
  ValueSlot& operator=(ValueSlot&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  ValueSlot(const ValueSlot&) = delete;
  ValueSlot& operator=(const ValueSlot&) = delete;
  ~ValueSlot() {
    if (kind_ == Kind::Token)
      token_.~Ref();
    else if (kind_ == Kind::String)
      FreeText();
  }

  Kind kind() const { return kind_; }
  // The token of the value; a scalar held in place becomes one first, named `name` when one is
  // given (the member name it is stored under), and stays one.
  const JTokenRef& Token(const MemberName* name = nullptr) const {
    if (kind_ != Kind::Token) const_cast<ValueSlot*>(this)->MakeToken(name);
    return token_;
  }
  // The token when the slot holds one, else null.
  const JToken* HeldToken() const { return kind_ == Kind::Token ? token_.Get() : nullptr; }
  // What the slot points at, if anything (a token or a text): for fetching ahead.
  const void* Referenced() const {
    return kind_ == Kind::Token    ? static_cast<const void*>(token_.Get())
           : kind_ == Kind::String ? static_cast<const void*>(text_)
                                   : nullptr;
  }

  // The scalar held in place; each only for its own kind.
  bool BoolValue() const { return bool_; }
  int32_t IntValue() const { return int_; }
  int64_t LongValue() const { return long_; }
  float FloatValue() const { return float_; }
  double DoubleValue() const { return double_; }
  std::string_view Text() const { return {text_, size_}; }

  // Writes the value through the writer's calls, as its token would.
  void Write(JsonWriter& writer) const;

  // Holds the token from now on, releasing what the slot held.
  void Hold(JTokenRef token) {
    Reset();
    new (&token_) JTokenRef(std::move(token));
    kind_ = Kind::Token;
  }
  // Leaves a null, releasing what the slot held.
  void Reset() {
    if (kind_ == Kind::Token)
      token_.~Ref();
    else if (kind_ == Kind::String)
      FreeText();
    kind_ = Kind::Null;
    int_ = 0;
  }

 private:
  void TakeFrom(ValueSlot& other) noexcept {
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(ValueSlot));
    other.kind_ = Kind::Null;
  }

  void CopyText(std::string_view text);
  void MakeToken(const MemberName* name);
  void FreeText();

  union {
    JTokenRef token_;
    bool bool_;
    int32_t int_;
    int64_t long_;
    float float_;
    double double_;
    const char* text_;  // in token memory; null when empty
  };
  Kind kind_ = Kind::Null;
  uint32_t size_ = 0;  // the text's length
};

static_assert(sizeof(ValueSlot) == 16);

}  // namespace PelPlugin::Data::Json
