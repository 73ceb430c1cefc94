/*
 * Converts between real line breaks and the table placeholder, each way in a single left-to-right
 * pass that builds a new string.
 */
#include "foundation/localization/LocalizedUtil.h"

std::string LocalizedUtil::RecoverNewLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, NEWLINE_PLACEHOLDER.size()) == NEWLINE_PLACEHOLDER) {
      out += "\r\n";
      i += NEWLINE_PLACEHOLDER.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string LocalizedUtil::ReplaceNewLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // Skips the line feed of a pair, so "\r\n" gives one placeholder instead of two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += NEWLINE_PLACEHOLDER;
    } else if (text[i] == '\n') {
      out += NEWLINE_PLACEHOLDER;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}
