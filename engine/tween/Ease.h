#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InOutSine };

// The default easing of every tween: fast start, gentle stop.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Maps linear progress t in [0, 1] to eased progress.
float Evaluate(Ease ease, float t);

}  // namespace engine
