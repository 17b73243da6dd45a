#include "transfer/fans/fan_access_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rotalux {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rule line of the udev rule file the package installs.
std::string InstalledRule() {
  std::ifstream file(ROTALUX_SOURCE_DIR "/packaging/70-rotalux-fan.rules");
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line[0] != '#') return line;
  }
  return "";
}

TEST(FanAccessText, AFanThatMayNotBeOpenedGetsTheCauseTheRuleAndTheTwoCommands) {
  for (int error : {EACCES, EPERM}) {
    SCOPED_TRACE(error);
    const std::vector<std::string> lines = Lines(FanUnopenedText("/dev/hidraw3", error));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              "the fan at /dev/hidraw3 cannot be opened: " +
                  std::string(error == EACCES ? "Permission denied" : "Operation not permitted"));
    const std::string rule = InstalledRule();
    ASSERT_FALSE(rule.empty());
    EXPECT_EQ(rule, kFanUdevRule);
    EXPECT_NE(lines[3].find("echo '" + rule + "' | sudo tee /etc/udev/rules.d/"),
              std::string::npos);
    EXPECT_EQ(lines[4], "  sudo udevadm control --reload");
    EXPECT_EQ(lines[5], "  sudo udevadm trigger --subsystem-match=hidraw");
    EXPECT_NE(lines.back().find(R"("THE FAN" in rotalux(1))"), std::string::npos);
  }
}

TEST(FanAccessText, AnyOtherCauseIsOneLineWithItsReason) {
  EXPECT_EQ(FanUnopenedText("/dev/hidraw0", EBUSY),
            "the fan at /dev/hidraw0 cannot be opened: Device or resource busy");
  EXPECT_EQ(FanUnopenedText("/dev/hidraw0", ENOENT),
            "the fan at /dev/hidraw0 cannot be opened: No such file or directory");
}

// The one-line forms, for a terminal line or a fan's line in a list.
struct OneLineCase {
  int error;
  std::string reason;
  // What the remedy says, each after the one before.
  std::vector<std::string> fixSteps;
};

TEST(FanAccessText, TheOneLineFormsGiveTheReasonAndItsRemedyOnOneLine) {
  const std::vector<OneLineCase> cases = {
      {EACCES,
       "Permission denied",
       {"echo '" + InstalledRule() + "' | sudo tee /etc/udev/rules.d/70-rotalux-fan.rules",
        "sudo udevadm control --reload", "sudo udevadm trigger --subsystem-match=hidraw",
        R"("THE FAN" in rotalux(1))"}},
      {EPERM,
       "Operation not permitted",
       {"sudo tee /etc/udev/rules.d/70-rotalux-fan.rules", "sudo udevadm control --reload",
        "sudo udevadm trigger --subsystem-match=hidraw"}},
      {ENODEV, "No such device", {"plug it in again"}},
      {ENOENT, "No such file or directory", {"plug it in again"}},
      {EBUSY, "Device or resource busy", {R"(see "THE FAN" in rotalux(1))"}},
  };
  for (const OneLineCase& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string reason = FanUnopenedReason(c.error);
    const std::string line = FanUnopenedLine("/dev/hidraw3", c.error);
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    EXPECT_EQ(line, "the fan at /dev/hidraw3 " + reason);
    EXPECT_EQ(reason, "cannot be opened: " + c.reason + " \u2014 " + FanFix(c.error));
    const std::string fix = FanFix(c.error);
    std::size_t at = 0;
    for (const std::string& step : c.fixSteps) {
      const std::size_t found = fix.find(step, at);
      ASSERT_NE(found, std::string::npos) << step << " after " << at << " in: " << fix;
      at = found + step.size();
    }
  }
  // Only a lack of rights is mended with the rule.
  for (int error : {ENODEV, EBUSY}) {
    EXPECT_EQ(FanFix(error).find("udevadm"), std::string::npos) << FanFix(error);
  }
}

TEST(FanAccessText, NoFanSaysWhatToCheckAndWhereToReadOn) {
  EXPECT_EQ(NoFanText(),
            "no fan connected (USB 0c45:7701): plug it in; when it is plugged in and still not "
            R"(found, see "THE FAN" in rotalux(1).)");
}

}  // namespace
}  // namespace rotalux
