/*
 * Handles the slot work that depends on the kind held: owning a string's bytes, turning a scalar
 * into a token, and writing either form. The kind selects the live union member, so it has to
 * change together with the storage. Writing leaves a scalar in place and creates no token.
 */
#include "foundation/json/ValueSlot.h"

#include <cstring>
#include <string>

#include "foundation/json/JBool.h"
#include "foundation/json/JDouble.h"
#include "foundation/json/JFloat.h"
#include "foundation/json/JInt.h"
#include "foundation/json/JLong.h"
#include "foundation/json/JNull.h"
#include "foundation/json/JString.h"
#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

void ValueSlot::CopyText(std::string_view text) {
  if (text.size() > UINT32_MAX) {
    // (Longer than a slot can measure: kept as a token.)
    kind_ = Kind::Token;
    // Placement new, because no live reference exists in the union yet for an assignment to
    // release.
    new (&token_) JTokenRef(Make<JString>(std::string(text)));
    return;
  }
  size_ = static_cast<uint32_t>(text.size());
  // The constructor already set the pointer to null, so an empty text allocates nothing and
  // FreeText has nothing to release.
  if (text.empty()) return;
  char* copy = static_cast<char*>(TokenMemory::Allocate(text.size()));
  std::memcpy(copy, text.data(), text.size());
  text_ = copy;
}

void ValueSlot::FreeText() {
  if (text_) TokenMemory::Free(const_cast<char*>(text_), size_);
}

// Called by Token() only while the slot holds no token; the default case therefore stands for
// null.
void ValueSlot::MakeToken(const MemberName* name) {
  JTokenRef token;
  switch (kind_) {
    case Kind::Bool:
      token = Make<JBool>(bool_);
      break;
    case Kind::Int:
      token = Make<JInt>(int_);
      break;
    case Kind::Long:
      token = Make<JLong>(long_);
      break;
    case Kind::Float:
      token = Make<JFloat>(float_);
      break;
    case Kind::Double:
      token = Make<JDouble>(double_);
      break;
    case Kind::String:
      token = Make<JString>(std::string(Text()));
      break;
    default:
      token = Make<JNull>();
      break;
  }
  if (name) token->SetName(*name);
  // Must follow the creation of the token: Reset frees the text that the String case copies from.
  Reset();
  new (&token_) JTokenRef(std::move(token));
  kind_ = Kind::Token;
}

void ValueSlot::Write(JsonWriter& writer) const {
  switch (kind_) {
    case Kind::Token:
      token_->Write(writer);
      break;
    case Kind::Bool:
      writer.Write(bool_);
      break;
    case Kind::Int:
      writer.Write(int_);
      break;
    case Kind::Long:
      writer.Write(long_);
      break;
    case Kind::Float:
      writer.Write(float_);
      break;
    case Kind::Double:
      writer.Write(double_);
      break;
    case Kind::String:
      writer.Write(Text());
      break;
    default:
      writer.Write(nullptr);
      break;
  }
}

}  // namespace PelPlugin::Data::Json
