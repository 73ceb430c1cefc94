/*
 * List operations of a JSON array over slots that hold each element. Both lookup forms, by
 * position and by name, end in the same CheckIndex, and whatever is stored by Set, Add or Insert
 * passes through Stored first, so no empty reference gets into the list that way. The parsing
 * forms build on Parse and differ in what they return when there is no array.
 */
#include "foundation/json/JArray.h"

#include <stdexcept>

#include "foundation/json/JIndexOutOfRangeException.h"
#include "foundation/json/JNull.h"
#include "foundation/json/TextParsing.h"

namespace PelPlugin::Data::Json {

JArray::~JArray() {
  // A large tree is far larger than the caches and the elements of a long list lie apart: the next
  // element is fetched while this one (and all it holds) is released. (A short list is left to the
  // list's own destructor.)
  if (list_.size() < kLongList) return;
  // Each slot is emptied here in order, so the list's own destructor finds nothing left to
  // release; the last slot has no next one to fetch.
  for (size_t i = 0; i < list_.size(); ++i) {
    if (i + 1 < list_.size()) __builtin_prefetch(list_[i + 1].Referenced());
    list_[i].Reset();
  }
}

namespace {
ValueSlot Stored(JTokenRef token) {
  return ValueSlot(token ? std::move(token) : JTokenRef(Make<JNull>()));
}
}  // namespace

// Takes 64 bits so that an index parsed from a name is checked before it is narrowed: "4294967296"
// is out of range, where a 32-bit index would have wrapped to 0.
void JArray::CheckIndex(int64_t index) const {
  if (index < 0 || index >= static_cast<int64_t>(list_.size())) throw JIndexOutOfRangeException(*this, index);
}

JTokenRef JArray::operator[](int32_t index) const {
  CheckIndex(index);
  return list_[static_cast<size_t>(index)].Token();
}

JTokenRef JArray::operator[](std::string_view name) const {
  std::optional<int64_t> index = ParseInt64Text(name);
  // A name that is no integer is a type error, while an integer outside the list is an index error
  // from CheckIndex.
  if (!index) throw JInvalidTypeException(*this, "Get[string]");
  CheckIndex(*index);
  return list_[static_cast<size_t>(*index)].Token();
}

void JArray::Set(int32_t index, JTokenRef token) {
  CheckIndex(index);
  list_[static_cast<size_t>(index)] = Stored(std::move(token));
}

void JArray::Set(std::string_view name, JTokenRef token) {
  std::optional<int64_t> index = ParseInt64Text(name);
  if (!index) throw JInvalidTypeException(*this, "Set[string]");
  CheckIndex(*index);
  list_[static_cast<size_t>(*index)] = Stored(std::move(token));
}

void JArray::Add(JTokenRef token) {
  list_.emplace_back(Stored(std::move(token)));
}

void JArray::Insert(int32_t position, JTokenRef token) {
  // A position equal to the size is allowed and appends; RemoveAt below refuses it.
  if (position < 0 || static_cast<size_t>(position) > list_.size())
    throw std::out_of_range("JArray::Insert: position out of range");
  list_.insert(static_cast<size_t>(position), Stored(std::move(token)));
}

void JArray::RemoveAt(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= list_.size())
    throw std::out_of_range("JArray::RemoveAt: position out of range");
  list_.erase(static_cast<size_t>(position));
}

// Removes the first match only; later equal elements stay.
bool JArray::Remove(const JTokenRef& token) {
  int32_t position = IndexOf(token);
  if (position < 0) return false;
  list_.erase(static_cast<size_t>(position));
  return true;
}

int32_t JArray::IndexOf(const JTokenRef& token) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i].Token() == token) return static_cast<int32_t>(i);
  return -1;
}

void JArray::CopyTo(std::span<JTokenRef> target, int32_t index) const {
  // The index is compared with the target's size first, because the unsigned subtraction would
  // wrap otherwise. With 3 elements, a target of 5 and index 3, only 2 places remain and it throws
  // before anything is copied.
  if (index < 0 || static_cast<size_t>(index) > target.size() ||
      target.size() - static_cast<size_t>(index) < list_.size())
    throw std::out_of_range("JArray::CopyTo: target too small");
  for (size_t i = 0; i < list_.size(); ++i) target[static_cast<size_t>(index) + i] = list_[i].Token();
}

JTokenRef JArray::First() const {
  return list_.empty() ? JTokenRef() : list_[0].Token();
}
JTokenRef JArray::Last() const {
  return list_.empty() ? JTokenRef() : list_[list_.size() - 1].Token();
}

JArrayRef JArray::Parse(std::string_view text) {
  JTokenRef token = JToken::Parse(text);
  return token ? token->GetArray() : JArrayRef();
}

JArrayRef JArray::OptParse(std::string_view text) {
  // The empty default marks failure, so a new array is made only when it is needed.
  JArrayRef array = OptParse(text, JArrayRef());
  return array ? array : Make<JArray>();
}

// The default stands in both for text that throws and for a parse that yields no array.
JArrayRef JArray::OptParse(std::string_view text, JArrayRef def) {
  try {
    JArrayRef array = Parse(text);
    return array ? array : def;
  } catch (const std::exception&) {
    return def;
  }
}

}  // namespace PelPlugin::Data::Json
