#include "transfer/fan_access_text.h"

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

TEST(FanAccessText, NoFanSaysWhatToCheckAndWhereToReadOn) {
  EXPECT_EQ(NoFanText(),
            "no fan connected (USB 0c45:7701): plug it in; when it is plugged in and still not "
            R"(found, see "THE FAN" in rotalux(1).)");
}

}  // namespace
}  // namespace rotalux
