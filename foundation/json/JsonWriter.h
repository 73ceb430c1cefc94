#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/WriterContext.h"

namespace PelPlugin::Data::Json {

class JCollection;

// Push writer with validation: the caller announces starts, ends, property names and values, the
// writer produces compact or pretty text (tabs, `IndentValue` per level). Floats are written with
// 7 significant digits, doubles with 15; strings escape every non-ASCII character as UTF-16 units.
class JsonWriter {
 public:
  // Writes into its own buffer (read it back with ToString).
  JsonWriter();
  // Appends to the caller's string.
  explicit JsonWriter(std::string& builder);
  // Writes to a stream (flushed after each complete value, on Flush and on destruction).
  explicit JsonWriter(std::ostream& sink);
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter();

  void WriteObjectStart();
  void WriteObjectEnd();
  void WriteArrayStart();
  void WriteArrayEnd();
  void WritePropertyName(std::string_view name);
  void Write(bool value);
  void Write(int32_t value);
  void Write(int64_t value);
  void Write(uint64_t value);
  void Write(float value);
  void Write(double value);
  void Write(std::string_view value);
  // A null text writes null.
  void Write(const char* value);
  void Write(std::nullptr_t);

  bool PrettyPrint() const { return pretty_print_; }
  void SetPrettyPrint(bool pretty) { pretty_print_ = pretty; }
  int32_t IndentValue() const { return indent_value_; }
  // Rescales the current indentation to the new unit.
  void SetIndentValue(int32_t value);
  bool Validate() const { return validate_; }
  void SetValidate(bool validate) { validate_ = validate; }
  // The stream sink, or null.
  std::ostream* TextWriter() const { return sink_; }

  // The text written so far when the writer has its own buffer, else the empty string.
  std::string ToString() const;
  // Moves the text out of the writer's own buffer, which is left empty (else the empty string).
  std::string TakeString();
  // Forgets all contexts and the finished value, empties its own buffer; keeps the indentation.
  void Reset();
  // Hands buffered text to the stream sink.
  void Flush();

 private:
  friend class JCollection;
  // Compact text of a whole tree straight into the buffer: a tree is well-formed by construction,
  // so only its place in the surrounding output is checked, once.
  void WriteCompactTree(const JCollection& root);
  static void AppendEscaped(std::string& out, std::string_view text);

  enum class Condition { InArray = 0, InObject = 1, NotAProperty = 2, Property = 3, Value = 4 };

  [[gnu::always_inline]] void DoValidation(Condition condition);
  [[gnu::always_inline]] void PutNewline(bool add_comma = true);
  [[gnu::always_inline]] void Indent();
  [[gnu::always_inline]] void Put(std::string_view text);
  void PutString(std::string_view text);
  [[gnu::always_inline]] void BeginScalar();
  [[gnu::always_inline]] void EndScalar();
  void CloseContext();

  std::string own_;
  std::string* out_;
  std::ostream* sink_ = nullptr;
  bool owns_buffer_ = true;

  std::vector<WriterContext> contexts_;
  bool has_reached_end_ = false;
  bool wrote_anything_ = false;
  int32_t indentation_ = 0;
  int32_t indent_value_ = 1;
  bool pretty_print_ = false;
  bool validate_ = true;
};

}  // namespace PelPlugin::Data::Json
