#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <map>
#include <memory>

#include "editor/grid_painter.h"
#include "editor/ui/edit_form.h"
#include "support/active_window.h"
#include "support/cell_points.h"
#include "support/main_window_fixture.h"
#include "theme/contrast.h"

namespace rotalux {
namespace {

// A dark palette as a desktop gives it: light text on dark windows, fields and buttons.
QPalette DarkPalette() {
  QPalette palette(QColor("#353535"));
  const std::pair<QPalette::ColorRole, const char*> roles[] = {
      {QPalette::WindowText, "#ffffff"},      {QPalette::Text, "#ffffff"},
      {QPalette::ButtonText, "#ffffff"},      {QPalette::Base, "#2a2a2a"},
      {QPalette::AlternateBase, "#424242"},   {QPalette::ToolTipBase, "#353535"},
      {QPalette::ToolTipText, "#ffffff"},     {QPalette::Highlight, "#2a82da"},
      {QPalette::HighlightedText, "#000000"}, {QPalette::PlaceholderText, "#9a9a9a"},
  };
  for (const auto& [role, colour] : roles) palette.setColor(role, QColor(colour));
  return palette;
}

// A dark theme as the tests set it: a palette alone, or a style with its own
// palette. Both are put back when it ends.
class DarkTheme {
 public:
  explicit DarkTheme(const char* style)
      : styleName_(QApplication::style()->name()), palette_(QApplication::palette()) {
    if (style) {
      QApplication::setStyle(style);
      QApplication::setPalette(QApplication::style()->standardPalette());
    } else {
      QApplication::setPalette(DarkPalette());
    }
  }
  ~DarkTheme() {
    QApplication::setStyle(styleName_);
    QApplication::setPalette(palette_);
  }

 private:
  QString styleName_;
  QPalette palette_;
};

bool ShowsText(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().isEmpty();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return !button->text().isEmpty();
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return !box->title().isEmpty();
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget);
}

// What shows behind a widget that paints no background of its own: the first
// of it and its parents that fills one.
QColor Behind(const QWidget* widget) {
  const QWidget* filled = widget;
  while (!filled->isWindow() && !filled->autoFillBackground()) filled = filled->parentWidget();
  return filled->palette().color(filled->backgroundRole());
}

// Labels, radio buttons and group boxes draw their text on their parent's
// background; the style draws buttons, fields and lists on their own.
QColor BackgroundOf(const QWidget* widget) {
  const bool transparent = qobject_cast<const QLabel*>(widget) ||
                           qobject_cast<const QGroupBox*>(widget) ||
                           widget->inherits("QRadioButton");
  return transparent ? Behind(widget) : widget->palette().color(widget->backgroundRole());
}

QString NameOf(const QWidget* widget) {
  return widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
}

// Every visible control that shows a text, its text colour against what it
// stands on. A disabled control is left out: WCAG asks nothing of the text of
// an inactive one.
void ExpectLegibleControls(const QWidget* window) {
  int checked = 0;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisible() || !widget->isEnabled() || !ShowsText(widget)) continue;
    const QColor text = widget->palette().color(widget->foregroundRole());
    EXPECT_GE(ContrastRatio(text, BackgroundOf(widget)), kLegibleContrast)
        << NameOf(widget).toStdString() << ": " << text.name().toStdString() << " on "
        << BackgroundOf(widget).name().toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The contrast of a label's text as drawn: its most frequent pixel is the
// background, and its pixel farthest from that the core of a stroke.
double DrawnContrast(QWidget* label) {
  const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  }
  QRgb background = 0;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) std::tie(background, most) = std::tie(colour, count);
  }
  double best = 1;
  for (const auto& [colour, count] : counts) {
    best = std::max(best, ContrastRatio(QColor(colour), QColor(background)));
  }
  return best;
}

void ExpectLegibleLabelPixels(const QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisible() || !label->isEnabled() || label->text().trimmed().isEmpty()) continue;
    EXPECT_GE(DrawnContrast(label), kLegibleContrast) << NameOf(label).toStdString();
  }
}

struct ThemeCase {
  const char* name;
  // nullptr: the dark palette alone, on the tests' own style.
  const char* style;
};

class DarkThemeTest : public MainWindowFixture, public ::testing::WithParamInterface<ThemeCase> {
 protected:
  void SetUp() override {
    const char* style = GetParam().style;
    if (style && !QStyleFactory::keys().contains(style, Qt::CaseInsensitive)) {
      GTEST_SKIP() << "the style " << style << " is not installed (Debian: adwaita-qt6)";
    }
    theme_ = std::make_unique<DarkTheme>(style);
    WaitForThePalette();
  }

  // Qt hands a new application palette to the widgets from the event loop.
  void WaitForThePalette() {
    WaitUntil([&] {
      return form.palette().color(QPalette::Window) ==
             QApplication::palette().color(QPalette::Window);
    });
  }

  TEditForm* Dialog() { return Find<TEditForm>("EditForm"); }
  QWidget* Image() { return Dialog()->findChild<QWidget*>("MainImage"); }

  std::unique_ptr<DarkTheme> theme_;
};

TEST_P(DarkThemeTest, EveryTextOfTheWindowInBothLanguagesIsLegible) {
  ASSERT_TRUE(IsDark(form.palette().color(QPalette::Window)));
  Commit(Edit(1), "HELLO");
  ExpectLegibleControls(&form);
  ExpectLegibleLabelPixels(&form);
  prompts.QueueAnswer(false);
  Click("BtnCn");
  ASSERT_EQ(form.Table().Mode, LanguageMode::Chinese);
  ExpectLegibleControls(&form);
  ExpectLegibleLabelPixels(&form);
}

TEST_P(DarkThemeTest, TheHintsAreALegibleLightBlue) {
  for (const char* name : {"Label2", "Label3"}) {
    auto* hint = Find<QLabel>(name);
    const QColor colour = hint->palette().color(QPalette::WindowText);
    EXPECT_EQ(colour.hslHue(), 240) << name;
    EXPECT_GT(colour.lightness(), QColor(Qt::blue).lightness()) << name;
    EXPECT_GE(ContrastRatio(colour, form.palette().color(QPalette::Window)), kLegibleContrast)
        << name;
    EXPECT_GE(DrawnContrast(hint), kLegibleContrast) << name;
  }
}

TEST_P(DarkThemeTest, TheEditorsTextsAndGridAreLegible) {
  Click("BtnEditor");
  ASSERT_TRUE(Dialog()->isVisible());
  ASSERT_TRUE(ActivateWindow(*Dialog()));
  const GridPoint cell = testing::InsideCell(LanguageMode::English, {20, 3});
  QTest::mouseClick(Image(), Qt::LeftButton, {}, QPoint(cell.x, cell.y));
  ExpectLegibleControls(Dialog());
  ExpectLegibleLabelPixels(Dialog());

  const QImage grid = Image()->grab().toImage();
  const QColor canvas = grid.pixelColor(0, 0);
  EXPECT_EQ(canvas, Image()->palette().color(QPalette::Base));
  EXPECT_TRUE(IsDark(canvas));
  // The spoke of position 0 runs straight down from the centre.
  const QColor line = grid.pixelColor(kGridCentre, kGridCentre + kSpokeInnerRadius + 10);
  EXPECT_GE(ContrastRatio(line, canvas), kLegibleContrast) << line.name().toStdString();
  const QColor lit = grid.pixelColor(cell.x, cell.y);
  EXPECT_GE(ContrastRatio(lit, canvas), kLegibleContrast) << lit.name().toStdString();
  EXPECT_EQ(lit.hslHue(), 0) << lit.name().toStdString();
}

TEST_P(DarkThemeTest, HintsAndGridReturnToTheirOwnColoursWithALightPalette) {
  Click("BtnEditor");
  ASSERT_TRUE(Dialog()->isVisible());
  theme_.reset();
  WaitForThePalette();
  ASSERT_FALSE(IsDark(form.palette().color(QPalette::Window)));
  for (const char* name : {"Label2", "Label3", "Label4"}) {
    EXPECT_EQ(Find<QLabel>(name)->palette().color(QPalette::WindowText), QColor(Qt::blue)) << name;
  }
  QImage own(kGridImageSize, kGridImageSize, QImage::Format_RGB32);
  GridPainter(LanguageMode::English).Paint(own, Dialog()->Editor().Grid());
  EXPECT_EQ(Image()->grab().toImage().convertToFormat(QImage::Format_RGB32), own);
}

INSTANTIATE_TEST_SUITE_P(Themes, DarkThemeTest,
                         ::testing::Values(ThemeCase{"DarkPalette", nullptr},
                                           ThemeCase{"AdwaitaDark", "Adwaita-Dark"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the light palette the window starts with, the hints are exactly the
// blue they always were.
TEST_F(MainWindowFixture, HintsAreQtBlueOnTheLightPalette) {
  for (const char* name : {"Label2", "Label3", "Label4"}) {
    EXPECT_EQ(Find<QLabel>(name)->palette().color(QPalette::WindowText), QColor(Qt::blue)) << name;
  }
}

}  // namespace
}  // namespace rotalux
