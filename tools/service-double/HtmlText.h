#pragma once

#include <string>
#include <string_view>

namespace servicedouble {

// Text made safe to stand inside an HTML page or attribute: names and ids in the double's pages
// come from the requests.
std::string EscapeHtml(std::string_view text);

}  // namespace servicedouble
