#pragma once

#include <cstdint>
#include <string>

namespace PelPlugin::Data::Json {

// Grammar symbols of the reader's parser. The values lie above the character range so that a plain
// character code ('[', ',', '"', ...) stands for a punctuation token in the same 32-bit space.
enum class ParserToken : int32_t {
  None = 65536,
  Number = 65537,
  True = 65538,
  False = 65539,
  Null = 65540,
  CharSeq = 65541,
  Char = 65542,
  Text = 65543,
  Object = 65544,
  ObjectPrime = 65545,
  Pair = 65546,
  PairRest = 65547,
  Array = 65548,
  ArrayPrime = 65549,
  Value = 65550,
  ValueRest = 65551,
  String = 65552,
  End = 65553,
  Epsilon = 65554,
};

constexpr int32_t Symbol(ParserToken token) {
  return static_cast<int32_t>(token);
}

// The symbol as messages show it: the member name for grammar symbols, the decimal character code
// for punctuation ("93" for ']').
std::string ParserTokenText(int32_t symbol);

}  // namespace PelPlugin::Data::Json
