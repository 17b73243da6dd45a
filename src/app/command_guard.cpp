#include "app/command_guard.h"

#include <exception>
#include <optional>

#include "prompts/prompts.h"
#include "table/table_state.h"

namespace rotalux {

namespace {

std::array<std::u16string, kRowControls> TextsOf(const MessageTable& table) {
  std::array<std::u16string, kRowControls> texts;
  for (int line = 0; line < kRowControls; ++line) texts[line] = table.Row(line).Text();
  return texts;
}

}  // namespace

CommandGuard::CommandGuard(MessageTable& table, Prompts& prompts)
    : table_(table), prompts_(prompts), texts_(TextsOf(table)) {}

bool CommandGuard::Run(const std::function<void()>& command) {
  TableState before = CaptureTable(table_);
  for (int line = 0; line < kRowControls; ++line) before.rows[line].text = texts_[line];
  std::optional<std::string> failure;
  ++depth_;
  try {
    command();
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    // Anything else thrown is shown as a failure with an empty message.
    failure = std::string();
  }
  --depth_;
  if (failure) {
    RestoreTable(table_, before);
    prompts_.ShowError(*failure);
  }
  if (depth_ == 0) texts_ = TextsOf(table_);
  return !failure;
}

}  // namespace rotalux
