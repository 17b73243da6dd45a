#pragma once

#include <array>
#include <memory>

#include "app/row_controls.h"
#include "table/table_types.h"

class QGroupBox;
class QScrollArea;
class QWidget;

namespace rotalux {

// GroupBox3: the four column headings over DataScrollBox, which holds the
// twelve rows (rows 9..12 hidden).
struct TableArea {
  QGroupBox* GroupBox3;
  QScrollArea* DataScrollBox;
  std::array<std::unique_ptr<RowControls>, kRowControls> rows;
};

TableArea BuildTableArea(QWidget* form);

}  // namespace rotalux
