#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "foundation/json/Ref.h"

namespace PelPlugin::Data::Json {

// The name a member is stored under, as an immutable text shared by reference: an object's member
// entry and the stored token's Name() hold the same copy, and a parsed document keeps one copy of
// each distinct name however many members use it. Reads as a std::string / std::string_view.
class MemberName {
 public:
  MemberName() = default;
  explicit MemberName(std::string_view text) {
    if (!text.empty()) shared_ = Make<Text>(text);
  }

  const std::string& Str() const { return shared_ ? shared_->text : Empty(); }
  operator const std::string&() const { return Str(); }
  operator std::string_view() const { return Str(); }
  bool empty() const { return !shared_; }

  friend bool operator==(const MemberName& left, const MemberName& right) {
    return left.shared_.Get() == right.shared_.Get() || left.Str() == right.Str();
  }
  friend bool operator==(const MemberName& left, std::string_view right) { return left.Str() == right; }
  friend std::ostream& operator<<(std::ostream& out, const MemberName& name) { return out << name.Str(); }

 private:
  struct Text final : RefCounted {
    explicit Text(std::string_view value) : text(value) {}
    std::string text;
  };
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }

  Ref<Text> shared_;
};

}  // namespace PelPlugin::Data::Json
