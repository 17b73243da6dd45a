#include <QPushButton>
#include <functional>

#include "support/main_window_fixture.h"
#include "table/table_state.h"

namespace rotalux {
namespace {

// The user's work survives a dismissed question and a fault in a command.
class KeepsWorkTest : public MainWindowFixture {};

TEST_F(KeepsWorkTest, DismissingTheQuestionToSaveKeepsTheWindowTheLanguageAndTheText) {
  QTest::keyClicks(Edit(1), "HI");

  prompts.QueueAnswer(Answer::Dismissed);
  form.close();
  EXPECT_TRUE(form.isVisible());

  prompts.QueueAnswer(Answer::Dismissed);
  Click("BtnCn");
  EXPECT_EQ(form.Table().Mode, LanguageMode::English);

  EXPECT_EQ(prompts.QuestionCount(), 2);
  EXPECT_TRUE(prompts.Dialogs().empty());
  EXPECT_EQ(Edit(1)->text(), "HI");
  EXPECT_TRUE(form.Table().Modified);
}

TEST_F(KeepsWorkTest, AFaultInACommandIsShownAndLeavesTheTableAsItWas) {
  constexpr char kFault[] = "iconv cannot convert to CP936";
  auto click = [](TMainForm& window, const char* button) {
    QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
  };
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> act;
  };
  const Case cases[] = {
      // The change handler has made row 2 the current line when it fails.
      {"a refused character typed into row 2",
       [](TMainForm& window) { Commit(window.Row(1).Edit(), QStringLiteral("é")); }},
      {"Save", [&](TMainForm& window) { click(window, "BtnSave"); }},
      {"Open", [&](TMainForm& window) { click(window, "BtnOpen"); }},
      {"Exit", [&](TMainForm& window) { click(window, "BtnExit"); }},
  };
  for (const Case& c : cases) {
    ScriptedPrompts script;
    TMainForm window(script, hid, hid);
    window.show();
    QTest::keyClicks(window.Row(0).Edit(), "HI");
    const TableState before = CaptureTable(window.Table());

    script.FailNextPrompt(kFault);
    c.act(window);
    EXPECT_EQ(CaptureTable(window.Table()), before) << c.what;
    EXPECT_TRUE(window.isVisible()) << c.what;
    ASSERT_EQ(script.History().size(), 1u) << c.what;
    EXPECT_TRUE(script.History()[0].error) << c.what;
    EXPECT_EQ(script.History()[0].text, kFault) << c.what;
  }
}

}  // namespace
}  // namespace rotalux
