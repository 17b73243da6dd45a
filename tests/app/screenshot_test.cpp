#include <QDir>
#include <QImage>
#include <QPushButton>

#include "app/language_pictures.h"
#include "app/language_texts.h"
#include "support/main_window_fixture.h"

namespace rotalux {
namespace {

// What the window shows, grabbed as pictures: its captions and the language buttons.
class ScreenshotTest : public MainWindowFixture {};

// Grabs the window in both languages: the pictures must be the window's own
// and show each language's captions. They are kept under screenshots/ in the
// build folder for people to compare with the layout.
TEST_F(ScreenshotTest, GrabbedPicturesShowTheCaptionsOfEachLanguage) {
  const QString folder = ROTALUX_BINARY_DIR "/screenshots";
  ASSERT_TRUE(QDir().mkpath(folder));
  for (int key : {1, 2, 3, 15, 44, 82, 88, 80, 76, 17, 27, 28}) {
    Click(qPrintable(QStringLiteral("EngBtn%1").arg(key)));
  }
  QTest::keyClicks(Edit(2), "Hello fan");
  const QImage english = form.grab().toImage();
  EXPECT_TRUE(english.save(folder + "/main-window-en.png"));

  prompts.QueueAnswer(false);
  Click("BtnCn");
  Commit(Edit(1), QStringLiteral("旋转风扇"));
  for (int key : {1, 3, 14, 48}) Click(qPrintable(QStringLiteral("CNBtn%1").arg(key)));
  Commit(Edit(2), QStringLiteral("你好 LED"));
  const QImage chinese = form.grab().toImage();
  EXPECT_TRUE(chinese.save(folder + "/main-window-cn.png"));

  ASSERT_EQ(english.size(), form.size());
  ASSERT_EQ(chinese.size(), form.size());
  const auto pictureOf = [this](const QImage& window, const char* control) {
    QWidget* widget = Find(control);
    return window.copy(QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size()));
  };
  for (const LanguageCaption& caption : LanguageCaptions()) {
    EXPECT_NE(pictureOf(english, caption.control), pictureOf(chinese, caption.control))
        << caption.control;
  }
  // The title and the version read the same in both languages.
  for (const char* control : {"Label6", "Label1"}) {
    EXPECT_EQ(pictureOf(english, control), pictureOf(chinese, control)) << control;
  }
}

// The language buttons show the pictures the program carries, at their size.
TEST_F(ScreenshotTest, LanguageButtonsShowTheirPictures) {
  const std::pair<const char*, const char*> buttons[] = {{"BtnCn", "language-cn.png"},
                                                         {"BtnEng", "language-en.png"}};
  for (const auto& [name, file] : buttons) {
    const QImage carried = QImage(QStringLiteral(ROTALUX_SOURCE_DIR "/data/") + file)
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(carried.size(), QSize(kLanguagePictureWidth, kLanguagePictureHeight)) << file;
    const QIcon icon = Find<QPushButton>(name)->icon();
    EXPECT_EQ(icon.pixmap(carried.size()).toImage().convertToFormat(QImage::Format_RGB32), carried)
        << name;
  }
}

}  // namespace
}  // namespace rotalux
