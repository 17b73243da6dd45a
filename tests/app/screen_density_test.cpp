// The window on a screen of more device pixels per point than one: this
// executable runs with QT_SCALE_FACTOR set (see CMakeLists.txt), so every
// window's device pixel ratio is that factor.
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QSet>

#include "app/language_pictures.h"
#include "editor/grid_painter.h"
#include "editor/ui/edit_form.h"
#include "preview/fan_preview.h"
#include "support/active_window.h"
#include "support/cell_points.h"
#include "support/main_window_fixture.h"

namespace rotalux {
namespace {

constexpr QRgb kGray = qRgb(128, 128, 128);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr int kOpenFromTheMiddle = 3;

QImage Rgb32(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// The colours of `image` that are not among `allowed`.
QSet<QRgb> OtherColours(const QImage& image, const QSet<QRgb>& allowed) {
  QSet<QRgb> others;
  const QImage pixels = Rgb32(image);
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      if (!allowed.contains(pixels.pixel(x, y))) others.insert(pixels.pixel(x, y));
    }
  }
  return others;
}

class ScreenDensityTest : public MainWindowFixture {
 protected:
  qreal Ratio() { return form.devicePixelRatioF(); }
  int DevicePixels(int points) { return qRound(points * Ratio()); }
  QLabel* Disc() { return Find<QLabel>("ImageLed"); }
  bool DiscShowsRed() { return OtherColours(Disc()->pixmap().toImage(), {kGray}).contains(kRed); }
};

TEST_F(ScreenDensityTest, TheScreenIsDenserThanOnePixelAPoint) {
  EXPECT_EQ(Ratio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  EXPECT_GT(Ratio(), 1);
}

// The disc has the screen's pixels, painted with every radius scaled rather
// than the 160 x 160 disc scaled up: the window shows only gray and red.
TEST_F(ScreenDensityTest, TheDiscIsPaintedInTheScreensPixels) {
  QTest::keyClicks(Edit(1), "HELLO");
  Find<QComboBox>("CBA1")->setCurrentIndex(kOpenFromTheMiddle);
  Click("BtnStart");
  WaitUntil([&] { return DiscShowsRed(); });
  // No tick runs between these reads: ticks come from the event loop.
  const QPixmap shown = Disc()->pixmap();
  const int side = DevicePixels(kDiscSize);
  QImage painted;
  DiscPainter(QSize(side, side), form.Table().Mode)
      .Draw(painted, form.Preview().Engine().DisplayFrame);

  EXPECT_EQ(shown.devicePixelRatio(), Ratio());
  EXPECT_EQ(shown.size(), QSize(side, side));
  EXPECT_EQ(Rgb32(shown.toImage()), painted);
  EXPECT_EQ(Rgb32(Disc()->grab().toImage()), painted) << "the label shows it 1:1";
  const QRect discInWindow(Disc()->mapTo(&form, QPoint(0, 0)) * Ratio(), QSize(side, side));
  EXPECT_EQ(OtherColours(form.grab().toImage().copy(discInWindow), {kGray, kRed}), QSet<QRgb>{});
}

// The grid has the screen's pixels; presses still land on the cells of the
// 500 x 500 picture.
TEST_F(ScreenDensityTest, TheGridIsPaintedInTheScreensPixels) {
  Click("BtnEditor");
  auto* dialog = Find<TEditForm>("EditForm");
  ASSERT_TRUE(dialog->isVisible());
  ASSERT_TRUE(ActivateWindow(*dialog));
  auto* image = dialog->findChild<QWidget*>("MainImage");
  const GridCell cell{40, 3};
  const GridPoint point = testing::InsideCell(LanguageMode::English, cell);
  QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(point.x, point.y));
  ASSERT_TRUE(dialog->Editor().Grid()[cell.position] & (1u << cell.bit));

  const int side = DevicePixels(kGridImageSize);
  QImage painted;
  GridPainter(LanguageMode::English, side).Paint(painted, dialog->Editor().Grid());
  const QImage shown = image->grab().toImage();
  EXPECT_EQ(shown.devicePixelRatio(), Ratio());
  EXPECT_EQ(Rgb32(shown), painted);
  EXPECT_EQ(OtherColours(shown, {qRgb(255, 255, 255), qRgb(0, 0, 0), kRed}), QSet<QRgb>{});
}

// The language buttons' pictures come with the pixels of the screen, not the
// 60 x 23 pictures scaled up.
TEST_F(ScreenDensityTest, TheLanguagePicturesHaveTheScreensPixels) {
  const std::pair<const char*, LanguageMode> buttons[] = {{"BtnCn", LanguageMode::Chinese},
                                                          {"BtnEng", LanguageMode::English}};
  for (const auto& [name, language] : buttons) {
    auto* button = Find<QPushButton>(name);
    const QPixmap shown = button->icon().pixmap(button->iconSize(), Ratio());
    EXPECT_EQ(shown.devicePixelRatio(), Ratio()) << name;
    EXPECT_EQ(shown.size(),
              QSize(DevicePixels(kLanguagePictureWidth), DevicePixels(kLanguagePictureHeight)))
        << name;
    // At a whole density it is the picture drawn for that density.
    const int density = qRound(Ratio());
    if (density == Ratio()) {
      const QImage drawn(QStringLiteral(ROTALUX_SOURCE_DIR "/data/") +
                         LanguagePictureFile(language, density));
      EXPECT_EQ(Rgb32(shown.toImage()), Rgb32(drawn)) << name;
    }
  }
}

}  // namespace
}  // namespace rotalux
