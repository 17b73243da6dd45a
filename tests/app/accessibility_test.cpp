#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "editor/ui/edit_form.h"
#include "keyboards/symbol_keyboard.h"
#include "support/main_window_fixture.h"

// Failures show names as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace rotalux {
namespace {

// What a screen reader learns of one element: its role, name and description.
struct Spoken {
  QAccessible::Role role;
  QString name;
  QString description;
};

// The elements a user acts on, as a screen reader lists them.
bool Interactive(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
      return true;
    default:
      return false;
  }
}

void Walk(QAccessibleInterface* element, std::vector<Spoken>& found) {
  found.push_back(
      {element->role(), element->text(QAccessible::Name), element->text(QAccessible::Description)});
  for (int index = 0; index < element->childCount(); ++index) {
    if (QAccessibleInterface* child = element->child(index)) Walk(child, found);
  }
}

// The tree of one window as Qt's accessibility hands it to the desktop.
std::vector<Spoken> TreeOf(QWidget* window) {
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
  EXPECT_NE(root, nullptr);
  std::vector<Spoken> found;
  if (root) Walk(root, found);
  return found;
}

// The display font draws its pictures on the codes 161..189, which read as
// Latin-1 marks ("¡", "°") when they reach a screen reader.
bool HasPictogramCode(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 161 && c.unicode() <= 189; });
}

bool OnAKeyboard(const QObject* control) {
  for (const QObject* up = control; up; up = up->parent()) {
    if (dynamic_cast<const SymbolKeyboard*>(up)) return true;
  }
  return false;
}

class AccessibilityTest : public MainWindowFixture {
 protected:
  AccessibilityTest() { QAccessible::setActive(true); }

  TEditForm* Editor() { return Find<TEditForm>("EditForm"); }

  void OpenEditor() {
    Click("BtnEditor");
    ASSERT_TRUE(Editor()->isVisible());
  }

  // Every element a user acts on has a name a screen reader can say.
  static void ExpectEveryControlNamed(QWidget* window, const char* where) {
    int interactive = 0;
    for (const Spoken& element : TreeOf(window)) {
      EXPECT_FALSE(HasPictogramCode(element.name)) << where << ": " << element.name.toStdString();
      EXPECT_FALSE(HasPictogramCode(element.description)) << where;
      if (!Interactive(element.role)) continue;
      ++interactive;
      EXPECT_FALSE(element.name.trimmed().isEmpty())
          << where << ": an element of role 0x" << std::hex << element.role << " has no name";
    }
    EXPECT_GT(interactive, 0) << where;
  }

  // A button with a caption is read by its caption without the padding
  // blanks, also once the caption has changed with the language. The keys
  // are read by what they show instead.
  static void ExpectButtonsNamedByCaption(QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      if (button->text().isEmpty() || OnAKeyboard(button)) continue;
      QAccessibleInterface* element = QAccessible::queryAccessibleInterface(button);
      EXPECT_EQ(element->text(QAccessible::Name), QString(button->text()).remove(u'&').trimmed())
          << button->objectName().toStdString();
    }
  }

  // The name of the label Qt gives a screen reader for `control`.
  static QString LabelOf(QWidget* control) {
    const auto labels =
        QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
  }

  static const Spoken* Named(const std::vector<Spoken>& tree, const QString& name) {
    for (const Spoken& element : tree) {
      if (element.name == name) return &element;
    }
    return nullptr;
  }

  static void ExpectNamed(const std::vector<Spoken>& tree, const QString& name,
                          QAccessible::Role role) {
    EXPECT_TRUE(std::any_of(tree.begin(), tree.end(),
                            [&](const Spoken& e) { return e.name == name && e.role == role; }))
        << "nothing of role 0x" << std::hex << role << " named " << name.toStdString();
  }
};

TEST_F(AccessibilityTest, EveryControlOfTheWindowIsNamedInBothLanguages) {
  for (const char* language : {"BtnEng", "BtnCn"}) {
    Click(language);
    ExpectEveryControlNamed(&form, language);
    ExpectButtonsNamedByCaption(&form);
  }
}

TEST_F(AccessibilityTest, RowsKeysAndCommandsAreNamedForWhatTheyAre) {
  const std::vector<Spoken> tree = TreeOf(&form);
  for (int row = 1; row <= kRowControls; ++row) {
    ExpectNamed(tree, QStringLiteral("Line %1 text").arg(row), QAccessible::EditableText);
    // A list's name on Linux is its chosen item; its label says what it is for.
    const RowControls& controls = form.Row(row - 1);
    EXPECT_EQ(LabelOf(controls.List(EffectList::Open)),
              QStringLiteral("Line %1 open effect").arg(row));
    EXPECT_EQ(LabelOf(controls.List(EffectList::Close)),
              QStringLiteral("Line %1 close effect").arg(row));
    EXPECT_EQ(LabelOf(controls.List(EffectList::Turn)), QStringLiteral("Line %1 turn").arg(row));
  }
  for (const char* name : {"heart", "star", "note", "two notes", "arrow right", "arrow left",
                           "capital A", "a", "0", "space", "ampersand", "tilde"}) {
    ExpectNamed(tree, name, QAccessible::PushButton);
  }
  for (const char* name :
       {"Start", "Stop", "Editor", "Open", "Download", "Save", "Clear", "Exit", "About Rotalux"}) {
    ExpectNamed(tree, name, QAccessible::PushButton);
  }
  ExpectNamed(tree, "Fan preview", QAccessible::Graphic);
  ExpectNamed(tree, "Status", QAccessible::StatusBar);
  ExpectNamed(tree, "USB Disconnect.", QAccessible::StaticText);
  EXPECT_EQ(Named(tree, "USB Disconnect.")->description, "Connection to the fan");

  const Spoken* chinese = Named(tree, "Chinese");
  ASSERT_NE(chinese, nullptr);
  EXPECT_EQ(chinese->description, "Chinese interface and 12-LED text mode");
  const Spoken* english = Named(tree, "English");
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->description, "English interface and 7-LED text mode");

  // The row's number label is the label of its text.
  EXPECT_EQ(LabelOf(form.Row(2).Edit()), "3");
}

// The commands are read by their captions, the rows, the keys shown and the
// other controls by names of their own, all in the interface's language.
TEST_F(AccessibilityTest, NamesFollowTheLanguageIntoChineseAndBack) {
  Click("BtnCn");
  std::vector<Spoken> tree = TreeOf(&form);
  for (const char* name : {"开始", "停止", "编辑", "打开", "发送", "保存", "清除", "退出"})
    ExpectNamed(tree, QString::fromUtf8(name), QAccessible::PushButton);
  EXPECT_EQ(Named(tree, "Start"), nullptr);
  for (const char* name : {"心形", "雨伞", "大写 A", "和号", "关于 Rotalux", "中文", "英文"})
    ExpectNamed(tree, QString::fromUtf8(name), QAccessible::PushButton);
  ExpectNamed(tree, QString::fromUtf8("第 8 行文字"), QAccessible::EditableText);
  EXPECT_EQ(LabelOf(form.Row(1).List(EffectList::Open)), QString::fromUtf8("第 2 行开幕方式"));
  EXPECT_EQ(LabelOf(form.Row(1).List(EffectList::Turn)), QString::fromUtf8("第 2 行旋转方式"));
  ExpectNamed(tree, QString::fromUtf8("风扇预览"), QAccessible::Graphic);
  ExpectNamed(tree, QString::fromUtf8("状态"), QAccessible::StatusBar);
  EXPECT_EQ(Named(tree, "USB Disconnect.")->description, QString::fromUtf8("与风扇的连接"));
  EXPECT_EQ(Find<QWidget>("BtnAbout")->toolTip(), QString::fromUtf8("关于 Rotalux (F1)"));
  for (const char* english : {"Line 1 text", "Fan preview", "About Rotalux", "Chinese"})
    EXPECT_EQ(Named(tree, english), nullptr) << english;

  Click("BtnEng");
  tree = TreeOf(&form);
  ExpectNamed(tree, "Start", QAccessible::PushButton);
  ExpectNamed(tree, "Line 1 text", QAccessible::EditableText);
  EXPECT_EQ(LabelOf(form.Row(1).List(EffectList::Open)), "Line 2 open effect");
  ExpectNamed(tree, "Fan preview", QAccessible::Graphic);
  ExpectNamed(tree, "About Rotalux", QAccessible::PushButton);
  EXPECT_EQ(Named(tree, "USB Disconnect.")->description, "Connection to the fan");
  for (const char* chinese : {"开始", "第 1 行文字", "风扇预览", "关于 Rotalux", "中文"})
    EXPECT_EQ(Named(tree, QString::fromUtf8(chinese)), nullptr) << chinese;
}

TEST_F(AccessibilityTest, EditorAndItsDialogsAreNamedInBothLanguages) {
  for (const char* language : {"BtnCn", "BtnEng"}) {
    Click(language);
    OpenEditor();
    ExpectEveryControlNamed(Editor(), language);
    ExpectButtonsNamedByCaption(Editor());
    const std::vector<Spoken> tree = TreeOf(Editor());
    for (const char* angle : {"Angle 0", "Angle 90", "Angle 180", "Angle 270"})
      ExpectNamed(tree, angle, QAccessible::RadioButton);
    EXPECT_EQ(Named(tree, "Angle 90")->description,
              "The stored picture turned by 30 of its 156 columns");
    const bool chinese = form.Table().Mode == LanguageMode::Chinese;
    ExpectNamed(tree, QString::fromUtf8(chinese ? "确定" : "Ok"), QAccessible::PushButton);
    ExpectNamed(tree, QString::fromUtf8(chinese ? "放弃" : "Cancel"), QAccessible::PushButton);
    ExpectNamed(tree, QString::fromUtf8(chinese ? "旋转角度" : "Angle"), QAccessible::Grouping);
    QTest::mouseClick(Editor()->findChild<QAbstractButton*>("OkBtn"), Qt::LeftButton);
  }

  // The dialogs in English, the language the loop ends in.
  OpenEditor();
  prompts.QueueFileName(ROTALUX_SOURCE_DIR "/tests/support/pictures/arrow.png");
  QTest::mouseClick(Editor()->findChild<QAbstractButton*>("ImportBtn"), Qt::LeftButton);
  auto* import = Editor()->findChild<QDialog*>("PictureImportDialog");
  ASSERT_NE(import, nullptr);
  ExpectEveryControlNamed(import, "Import");
  std::vector<Spoken> tree = TreeOf(import);
  ExpectNamed(tree, "Threshold", QAccessible::Slider);
  ExpectNamed(tree, "Threshold", QAccessible::SpinBox);
  ExpectNamed(tree, "Invert", QAccessible::CheckBox);
  import->reject();

  QTest::mouseClick(Editor()->findChild<QAbstractButton*>("FontTextBtn"), Qt::LeftButton);
  auto* fontText = Editor()->findChild<QDialog*>("FontTextDialog");
  ASSERT_NE(fontText, nullptr);
  ExpectEveryControlNamed(fontText, "Text");
  tree = TreeOf(fontText);
  ExpectNamed(tree, "Text", QAccessible::EditableText);
  ExpectNamed(tree, "Font", QAccessible::EditableText);
  EXPECT_EQ(LabelOf(fontText->findChild<QWidget*>("FontBox")), "Font:");
  ExpectNamed(tree, "Bold", QAccessible::CheckBox);
  fontText->reject();
}

}  // namespace
}  // namespace rotalux
