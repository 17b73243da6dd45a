#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "service/auth/token_store.h"
#include "support/file_system.h"

namespace rotalux::testing {

// 2027-01-04T22:40:00Z, the stores' "now" in these tests.
inline const std::chrono::system_clock::time_point kNow =
    std::chrono::sys_days{std::chrono::year{2027} / 1 / 4} + std::chrono::hours{22} +
    std::chrono::minutes{40};

// The fault's kind, or none when the outcome is not a fault.
template <typename... Outcomes>
std::optional<AuthFaultKind> FaultKind(const std::variant<Outcomes...>& outcome) {
  if (const auto* fault = std::get_if<AuthFault>(&outcome)) return fault->kind;
  return std::nullopt;
}
inline std::optional<AuthFaultKind> FaultKind(const std::optional<AuthFault>& fault) {
  if (fault) return fault->kind;
  return std::nullopt;
}

// What an outcome holds, for a message when it is not what was expected.
template <typename... Outcomes>
std::string Told(const std::variant<Outcomes...>& outcome) {
  if (const auto* fault = std::get_if<AuthFault>(&outcome)) return "fault: " + fault->detail;
  return "no fault";
}

// A fresh state folder and a store on it.
class StoreFolder : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& file) const { return folder_.path() + "/" + file; }

  // A token made, or the test fails.
  NewToken Made(const std::string& name, Scope scope = Scope::Read) {
    auto made = store_.Create(name, scope, kNow);
    EXPECT_TRUE(std::holds_alternative<NewToken>(made)) << Told(made);
    return std::holds_alternative<NewToken>(made) ? std::get<NewToken>(made) : NewToken{};
  }

  TemporaryDirectory folder_;
  TokenStore store_{folder_.path()};
};

}  // namespace rotalux::testing
