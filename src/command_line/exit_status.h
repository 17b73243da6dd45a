#pragma once

namespace rotalux {

// The exit statuses of the command-line programs.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace rotalux
