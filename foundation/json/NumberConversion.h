#pragma once

#include <cmath>
#include <limits>

namespace PelPlugin::Data::Json {

// Truncation toward zero that saturates at the integer type's limits; NaN gives 0.
template <class I, class F>
I TruncateSaturating(F value) {
  if (std::isnan(value)) return 0;
  // The limits as F round to 2^31 / 2^63 exactly, one past the largest integer.
  if (value >= static_cast<F>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  if (value <= static_cast<F>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  return static_cast<I>(value);
}

}  // namespace PelPlugin::Data::Json
