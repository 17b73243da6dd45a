/*
 * Runs the save and open commands as chains of steps that can stop early, with the user reached
 * through Prompts. A save builds its bytes, takes a name, gives it the message file extension,
 * asks before replacing and writes. Opening takes two calls, one to choose the path and one to
 * load it. Both clear Modified as their last step, so a command that stops early leaves it as it
 * was.
 */
#include "files/file_commands.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "files/atomic_file.h"
#include "files/message_file_loader.h"
#include "files/message_file_writer.h"
#include "files/shown_path.h"

namespace rotalux {

namespace {

namespace fs = std::filesystem;

// "Warring" is the question boxes' own caption, misspelt on purpose: keep it.
constexpr char kQuestionCaption[] = "Warring";
constexpr char kSaveQuestion[] = "You want to save the data?";
// No blank after "!" on purpose: the question reads exactly so.
constexpr char kReplaceQuestion[] = " Has existed!You want replace it?";
constexpr char kMemoryOver[] = "Memory Over  ";
constexpr char kMessageFileExtension[] = ".led";

// Anything standing under the name counts, a dangling link included.
bool Exists(const fs::path& path) {
  // symlink_status looks at the link itself, so a missing target does not matter. With the
  // error_code it does not throw, and a lookup that fails counts as nothing there.
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool MayReplace(const fs::path& target, Prompts& prompts) {
  if (!Exists(target)) return true;
  std::error_code error;
  const fs::path shown = fs::absolute(target, error);
  // A dismissed question counts as No here.
  return prompts.AskYesNo(ShownPath((error ? target : shown).native()) + kReplaceQuestion,
                          kQuestionCaption) == Answer::Yes;
}

}  // namespace

std::string MessageFileTarget(const std::string& chosen) {
  return fs::path(chosen).replace_extension(kMessageFileExtension).native();
}

bool SaveMessageTable(MessageTable& table, Prompts& prompts) {
  std::string bytes;
  try {
    // Built before the dialog, so a shortage of memory shows before a name is asked for.
    bytes = MessageFileBytes(table);
  } catch (const std::bad_alloc&) {
    prompts.ShowMessage(kMemoryOver);
    return false;
  }
  const std::optional<std::string> chosen = prompts.AskSaveFileName(kMessageFileFilter);
  if (!chosen) return false;
  // Choosing a.txt asks about and writes a.led, so the extension must be changed before the
  // question.
  const std::string target = MessageFileTarget(*chosen);
  if (!MayReplace(target, prompts)) return false;
  if (const std::optional<std::string> failure = WriteFileAtomically(target, bytes)) {
    prompts.ShowError(*failure);
    return false;
  }
  table.Modified = false;
  return true;
}

std::optional<std::string> ChooseMessageFile(Prompts& prompts) {
  std::optional<std::string> chosen = prompts.AskOpenFileName(kMessageFileFilter);
  std::error_code error;
  if (!chosen || !fs::exists(*chosen, error)) return std::nullopt;
  return chosen;
}

bool OpenMessageFile(const std::string& path, MessageTable& table, Prompts& prompts) {
  std::optional<std::string> failure;
  try {
    // Running out of memory while reading comes back as a failure text; the catch below serves
    // what happens after the reading.
    failure = LoadMessageFile(path, table, Audience::Window);
  } catch (const std::bad_alloc&) {
    prompts.ShowMessage(kMemoryOver);
    return false;
  }
  if (failure) {
    prompts.ShowError(*failure);
    return false;
  }
  table.Modified = false;
  return true;
}

bool AskToSaveTable(const MessageTable& table, Prompts& prompts,
                    const std::function<bool()>& save) {
  if (!table.ShouldAskToSave()) return true;
  switch (prompts.AskYesNo(kSaveQuestion, kQuestionCaption)) {
    case Answer::Yes:
      return save();
    case Answer::No:
      return true;
    case Answer::Dismissed:
      // Closing the question stops the caller just as a failed save does.
      break;
  }
  return false;
}

}  // namespace rotalux
