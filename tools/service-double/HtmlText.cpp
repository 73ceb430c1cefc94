/*
 * Copies the text in one pass, swapping four markup characters for entities, so escaping twice
 * changes the ampersands again.
 */
#include "tools/service-double/HtmlText.h"

namespace servicedouble {

std::string EscapeHtml(std::string_view text) {
  std::string out;
  // A lower bound: each entity adds three to five characters.
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace servicedouble
