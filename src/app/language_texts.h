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

// The eight command buttons and the four column headings.
std::span<const LanguageCaption> LanguageCaptions();

// The item text of an effect list; the item index is what the table stores.
const char* EffectItem(EffectList list, int index, LanguageMode mode);

}  // namespace rotalux
