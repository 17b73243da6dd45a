#pragma once

class QWidget;

namespace rotalux {

// The main window's shortcuts: Ctrl+O Open, Ctrl+S Save, Ctrl+Q Exit, F5
// Start and Esc Stop. Each presses its command button, so that it runs the
// button's command exactly. They act only while the window itself is the
// active one: in the editor and in a question Esc stays theirs.
void AddCommandShortcuts(QWidget* form);

// Writes each shortcut into its button's tooltip after the button's caption,
// "Open (Ctrl+O)"; run after the captions change.
void WriteShortcutTips(QWidget* form);

}  // namespace rotalux
