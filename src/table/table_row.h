#pragma once

#include <array>
#include <string>

#include "table/table_types.h"

namespace rotalux {

enum class EffectList { Open, Close, Turn };

int EffectCount(EffectList list);

// One row of the message table as its controls hold it: a text, three list
// selections and an enabled state. The window implements it with real
// controls; the command-line tool and the tests use PlainRow.
class TableRow {
 public:
  virtual ~TableRow() = default;

  virtual std::u16string Text() const = 0;
  // Text set by the program itself; it is never shortened to the edit's limit.
  virtual void SetText(const std::u16string& text) = 0;

  // -1 when nothing is selected.
  virtual int ItemIndex(EffectList list) const = 0;
  // An index outside the list's items leaves the list without selection (-1).
  virtual void SetItemIndex(EffectList list, int index) = 0;

  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;

  // Refills the three lists with the items of the language and selects item 0.
  virtual void ResetLists(LanguageMode mode) = 0;
};

class PlainRow : public TableRow {
 public:
  std::u16string Text() const override { return text_; }
  void SetText(const std::u16string& text) override { text_ = text; }
  int ItemIndex(EffectList list) const override;
  void SetItemIndex(EffectList list, int index) override;
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void ResetLists(LanguageMode mode) override;

 private:
  std::u16string text_;
  // By EffectList: open, close, turn.
  std::array<int, 3> indexes_{};
  bool enabled_ = false;
};

}  // namespace rotalux
