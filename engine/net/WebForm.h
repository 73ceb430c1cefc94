#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The fields of a form post, in the order they were added. Field values are text; integers are
// written in decimal. The same name may appear more than once.
class WebForm {
 public:
  using Field = std::pair<std::string, std::string>;

  void AddField(std::string name, std::string value);
  void AddField(std::string name, std::int64_t value);

  const std::vector<Field>& fields() const { return fields_; }

  // The body of an application/x-www-form-urlencoded post: "name=value" pairs joined by '&',
  // each side encoded with EncodeComponent.
  std::string Encode() const;

  // Form encoding of one name or value, as browsers do it: ASCII letters, digits and "*-._" stay,
  // a space becomes '+', every other byte (UTF-8 text byte by byte) becomes %XX in upper case.
  static std::string EncodeComponent(std::string_view text);

 private:
  std::vector<Field> fields_;
};

}  // namespace engine
