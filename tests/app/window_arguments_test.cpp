#include "app/window_arguments.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

using Action = WindowArguments::Action;

struct ArgumentsCase {
  std::vector<std::string> args;
  Action action;
  std::optional<std::string> file;
  std::string error;
};

TEST(WindowArguments, ReadsAFileHelpVersionAndRefusesTheRest) {
  const ArgumentsCase cases[] = {
      {{}, Action::Run, std::nullopt, ""},
      {{"hello.led"}, Action::Run, "hello.led", ""},
      {{"/tmp/a b.led"}, Action::Run, "/tmp/a b.led", ""},
      // A file whose name starts with "-" comes after "--"; a lone "-" is a name.
      {{"--", "--help"}, Action::Run, "--help", ""},
      {{"-"}, Action::Run, "-", ""},
      {{""}, Action::Run, "", ""},
      {{"--help"}, Action::Help, std::nullopt, ""},
      {{"-h"}, Action::Help, std::nullopt, ""},
      {{"--version"}, Action::Version, std::nullopt, ""},
      // Help and version are answered even beside what only Qt understands.
      {{"-platform", "offscreen", "--version"},
       Action::Version,
       "offscreen",
       "unknown option '-platform'"},
      {{"--version", "--help"}, Action::Help, std::nullopt, ""},
      {{"a.led", "b.led"}, Action::Error, "a.led", "only one file can be opened"},
      {{"--bogus", "a.led"}, Action::Error, "a.led", "unknown option '--bogus'"},
      {{"-x\n"}, Action::Error, std::nullopt, "unknown option '-x\\n'"},
  };
  for (const ArgumentsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const WindowArguments parsed = ParseWindowArguments(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.file, c.file);
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace rotalux
