#pragma once

#include <functional>
#include <optional>
#include <string>

#include "prompts/prompts.h"
#include "table/message_table.h"

namespace rotalux {

// Both file dialogs show the message files.
inline const FileFilter kMessageFileFilter{"*.led(LED Files)", "*.led"};

// The file a chosen name is saved as: its extension, on the file name part
// only, replaced by ".led", or ".led" appended when it has none.
std::string MessageFileTarget(const std::string& chosen);

// The save command after the preview is stopped: builds the file's bytes,
// lets the user choose the name, asks before replacing a file, and writes.
// Returns whether a file was written; only then is Modified cleared, so
// whatever stopped the save leaves the table still to be saved.
bool SaveMessageTable(MessageTable& table, Prompts& prompts);

// The file the user chooses in the open dialog; none when the dialog is
// cancelled or the file does not exist (no message either way).
std::optional<std::string> ChooseMessageFile(Prompts& prompts);

// Replaces the table with the file at `path` and clears Modified. A file that
// cannot be read is reported in an error box and leaves the table, its
// language and Modified exactly as they were. Returns whether it was opened.
bool OpenMessageFile(const std::string& path, MessageTable& table, Prompts& prompts);

// Asks "You want to save the data?" when the table has unsaved text and runs
// `save` on Yes. Returns whether the table may now be given up: nothing was
// to be saved, the user answered No, or `save` wrote the file. A question
// dismissed with Esc or the close button gives nothing up.
bool AskToSaveTable(const MessageTable& table, Prompts& prompts, const std::function<bool()>& save);

}  // namespace rotalux
