#pragma once

#include <string_view>

namespace servicedouble {

// The picture of the double's sample house ad: PNG bytes.
std::string_view AdPicturePng();

}  // namespace servicedouble
