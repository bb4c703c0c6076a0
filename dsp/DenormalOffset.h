#pragma once

// Magnitude of the sign-alternating offset that keeps subnormal values out of
// the filter histories and the per-sample chain; both places must agree.
inline constexpr double kDenormalOffset = 1e-15;
