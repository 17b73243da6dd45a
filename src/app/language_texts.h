#pragma once

#include <span>

#include "table/table_row.h"
#include "table/table_types.h"

namespace rotalux {

// One control's caption in both interface languages, UTF-8, trailing blanks
// included: the buttons are laid out around these exact texts.
struct LanguageCaption {
  const char* control;  // the control's name
  const char* chinese;
  const char* english;

  const char* In(LanguageMode mode) const {
    return mode == LanguageMode::Chinese ? chinese : english;
  }
};

// A text of Rotalux's own beyond the fixed captions, in both interface
// languages, UTF-8.
struct LanguageText {
  const char* chinese;
  const char* english;

  const char* In(LanguageMode mode) const {
    return mode == LanguageMode::Chinese ? chinese : english;
  }
};

// What a screen reader says of a control of the window, found by its name:
// its name, and what it is for; a part without texts stays as it is.
struct SpokenControl {
  const char* control;
  LanguageText name;
  LanguageText description;
};

// The eight command buttons and the four column headings.
std::span<const LanguageCaption> LanguageCaptions();

// The window's controls that have no caption of their own to be read by.
std::span<const SpokenControl> SpokenControls();

// The item text of an effect list; the item index is what the table stores.
const char* EffectItem(EffectList list, int index, LanguageMode mode);

}  // namespace rotalux
