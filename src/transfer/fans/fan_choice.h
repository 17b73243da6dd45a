#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "transfer/fans/fan_discovery.h"

namespace rotalux {

inline constexpr const char* kAllFansChoice = "All fans";

// Which fans a download from the window goes to while several are
// connected: the user picks one by its name, or all of them, once; the
// choice holds for this run while that fan stays connected ("All fans":
// while several are).
class FanChoice {
 public:
  // Asks the user to pick one of `names`; its index, or none for Cancel.
  using Ask = std::function<std::optional<std::size_t>(const std::vector<std::string>& names)>;

  explicit FanChoice(Ask ask) : ask_(std::move(ask)) {}

  // The fans among `present`, two or more, that the download goes to; none
  // when the user cancels.
  std::optional<std::vector<FanEntry>> Choose(const std::vector<FanEntry>& present);

  // Forgets a choice that no longer holds for the fans `present` now.
  void Update(const std::vector<FanEntry>& present);

 private:
  Ask ask_;
  // A fan's name, or kAllFansChoice.
  std::optional<std::string> chosen_;
};

}  // namespace rotalux
