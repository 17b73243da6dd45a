#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"

namespace rotalux {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Every command of rotalux-cli, in the order its --help lists them.
const std::vector<std::string> kCommands = {
    "glyphs", "render", "frames", "preview", "image", "save-roundtrip",
    "new",    "table",  "send",   "hit",     "list"};

struct Listed {
  std::string synopsis;  // the name and its arguments
  std::string summary;
};

// The commands as rotalux-cli --help lists them: "  NAME ARGS" then "      SUMMARY".
std::vector<Listed> ListedCommands() {
  const CliRun run = RunCli({"--help"});
  EXPECT_EQ(run.status, 0);
  std::vector<Listed> listed;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("      ")) {
      if (!listed.empty()) listed.back().summary = line.substr(6);
    } else if (line.starts_with("  ")) {
      listed.push_back({line.substr(2), ""});
    }
  }
  return listed;
}

TEST(CliHelpList, NamesEveryCommandInOrder) {
  std::vector<std::string> names;
  for (const Listed& command : ListedCommands()) {
    names.push_back(command.synopsis.substr(0, command.synopsis.find(' ')));
  }
  EXPECT_EQ(names, kCommands);
}

class CliCommandHelp : public ::testing::TestWithParam<std::string> {};

TEST_P(CliCommandHelp, HelpAndHPrintTheCommandsOwnUsageOnStdoutAndExit0) {
  const std::string name = GetParam();
  Listed expected;
  for (const Listed& command : ListedCommands()) {
    if (command.synopsis == name || command.synopsis.starts_with(name + " ")) expected = command;
  }
  ASSERT_FALSE(expected.synopsis.empty()) << "--help does not list " << name;

  const CliRun help = RunCli({QString::fromStdString(name), "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_THAT(help.out, StartsWith("Usage: rotalux-cli " + expected.synopsis + "\n  " +
                                   expected.summary + "\n"));
  EXPECT_THAT(help.out, HasSubstr("\nExit status: 0 "));
  EXPECT_THAT(help.out, HasSubstr(" 2 on bad arguments"));
  EXPECT_THAT(help.out, Not(HasSubstr("Commands:")));

  const CliRun shortHelp = RunCli({QString::fromStdString(name), "-h"});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
  EXPECT_EQ(shortHelp.err, "");
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CliCommandHelp, ::testing::ValuesIn(kCommands),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

TEST(CliHelpList, HelpLaterOnIsTheCommandsArgument) {
  // A TEXT of "-h" is drawn, not taken for a question.
  const CliRun run = RunCli({"render", "--mode", "en", "-h"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, Not(HasSubstr("Usage:")));
}

TEST(CliVersion, PrintsTheProjectVersionAndExits0) {
  const CliRun run = RunCli({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "rotalux-cli " ROTALUX_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace rotalux
