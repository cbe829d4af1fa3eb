// The key assignment dialog's Key, Media and Function pages, Clear, and how it applies and
// closes: what reaches the edit copy and the main window, and which key events it keeps.
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

#include "composite_dialog_fixture.h"
#include "keys/key_codes.h"
#include "skin/delayed_tooltip.h"

namespace tarvik::assign::testing {
namespace {

// Key A's record starts as SetUp initialised it, and the dialog opens on the Key page.
TEST_F(CompositeDialogTest, CapturedKeyIsWrittenByOkAndTheMainWindowIsTold) {
  Tarvik_DlgComposite& dialog = Open(kButtonA);
  QSignalSpy finished(&dialog, &QDialog::finished);
  auto* field = Control<QLineEdit>("FUNC_KEY_INPUT");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isVisible());
  // Read-only: text appears in the field only from captured keys, never from typing.
  EXPECT_TRUE(field->isReadOnly());
  EXPECT_FALSE(Control("FUNC_MEDIA_SELECT")->isVisible());
  EXPECT_FALSE(Control("FUNC_MACRO_LIST2")->isVisible());
  EXPECT_TRUE(Control<skin::CPngButton>("CONTROL_KEY")->IsLookChecked());
  // Apply stays disabled until something changes.
  EXPECT_FALSE(Control("CONTROL2_APPLY")->isEnabled());

  // False means both the press and the release were consumed before the field's own event filter
  // counted them.
  EXPECT_FALSE(Type(field, kB)) << "a captured key goes no further";
  EXPECT_EQ(field->text(), u"B");
  EXPECT_TRUE(Control("CONTROL2_APPLY")->isEnabled());

  // OK both writes the record and closes, and each main-window callback fires exactly once.
  Click("CONTROL_OK");
  EXPECT_EQ(Record(kRecordA).kind, kKindKey);
  EXPECT_EQ(Record(kRecordA).value, kKeyB);
  EXPECT_EQ(key_buttons_changed_, 1);
  EXPECT_EQ(main_modified_, 1);
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  // Closing the dialog also ends key capturing.
  EXPECT_FALSE(dialog.editor().capturing());
}

// What the Key page does with keys as X11 delivers them, and what Apply then writes.
TEST_F(CompositeDialogTest, KeyPageTakesKeysByTheHooksRules) {
  // Per case: release_only sends a release with no press. When passes is true the event went
  // through untouched, so the field stays empty and Apply stays disabled.
  const struct {
    const char* name;
    X11Key key;
    bool release_only;
    bool passes;  // the event reaches the widget
    QString field;
    KeyAssignment applied;
  } cases[] = {
      {"own key", kA, false, false, "A", {kKindDefault, 0, 0}},
      {"Print Screen, release only",
       kPrint,
       true,
       false,
       keys::KeyName(0x137),
       {kKindKey, 0, 0x137}},
      {"media key", kAudioMute, false, true, "", {kKindDefault, 0, 0}},
      {"left Win", kSuperL, false, false, "Win", {kKindKey, 0, 0x15B}},
  };
  // Pressing A in A's own dialog shows "A" but applies the default record, while left Win applies
  // key 0x15B. The media key is left alone, so the record keeps the state this loop reset it to.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is reset so an earlier case's Apply cannot leak in. Open also replaces dialog_,
    // which destroys the previous dialog.
    SetRecord(kRecordA, {});
    Tarvik_DlgComposite& dialog = Open(kButtonA);
    auto* field = Control<QLineEdit>("FUNC_KEY_INPUT");
    const bool reached =
        c.release_only ? SendKey(field, c.key, /*release=*/true) : Type(field, c.key);
    EXPECT_EQ(reached, c.passes);
    EXPECT_EQ(field->text(), c.field);
    // Nothing taken, nothing to apply.
    EXPECT_EQ(Control("CONTROL2_APPLY")->isEnabled(), !c.passes);
    // Apply is clicked only when it is enabled, because Click asserts that its button is visible
    // and enabled.
    if (!c.passes) Click("CONTROL2_APPLY");
    EXPECT_EQ(Record(kRecordA), c.applied);
    // reject closes without writing anything.
    dialog.reject();
  }
}

// After B is captured, an auto-repeated A press and a lone A release are both swallowed. Neither
// one replaces B.
TEST_F(CompositeDialogTest, AutoRepeatAndReleasesDoNotReplaceTheCapturedKey) {
  Open(kButtonA);
  auto* field = Control<QLineEdit>("FUNC_KEY_INPUT");
  EXPECT_FALSE(SendKey(field, kB, false));
  EXPECT_FALSE(SendKey(field, kA, false, /*auto_repeat=*/true));
  EXPECT_FALSE(SendKey(field, kA, true));
  EXPECT_EQ(field->text(), u"B");
}

TEST_F(CompositeDialogTest, ClearThenApplyWritesTheDefault) {
  // This key record carries a fourth field, 0x55, which Clear must leave untouched.
  SetRecord(kRecordA, {kKindKey, 0, kKeyB, 0x55, 0});
  Open(kButtonA);
  EXPECT_EQ(Control<QLineEdit>("FUNC_KEY_INPUT")->text(), u"B");
  // Clear only empties the field; nothing is written until Apply.
  Click("CONTROL_CLEAR");
  EXPECT_TRUE(Control<QLineEdit>("FUNC_KEY_INPUT")->text().isEmpty());
  Click("CONTROL2_APPLY");
  // Kind and value back to the default; the colour-key flag stays.
  EXPECT_EQ(Record(kRecordA), (KeyAssignment{kKindDefault, 0, 0, 0x55, 0}));
  // Apply disables itself once it has written and, unlike OK, leaves the dialog open.
  EXPECT_FALSE(Control("CONTROL2_APPLY")->isEnabled());
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(CompositeDialogTest, MediaAndFunctionPagesWriteTheChosenEntry) {
  Open(kButtonA);
  Click("CONTROL_MEDIA");
  auto* media = Control<QListWidget>("FUNC_MEDIA_SELECT");
  ASSERT_TRUE(media->isVisible());
  EXPECT_EQ(media->count(), 18);
  EXPECT_FALSE(Control("FUNC_KEY_INPUT")->isVisible());
  // Switching away from the Key page stops key capturing.
  EXPECT_FALSE(dialog_->editor().capturing());
  // The selected row becomes the record value, so row 7 is written as {kKindMedia, 0, 7}.
  media->setCurrentRow(7);
  Click("CONTROL2_APPLY");
  EXPECT_EQ(Record(kRecordA), (KeyAssignment{kKindMedia, 0, 7}));

  Click("CONTROL_FUNCTION");
  auto* functions = Control<QListWidget>("FUNC_FUNCTION_SELECT");
  ASSERT_TRUE(functions->isVisible());
  EXPECT_EQ(functions->count(), 11);
  functions->setCurrentRow(4);
  Click("CONTROL_OK");
  EXPECT_EQ(Record(kRecordA), (KeyAssignment{kKindFunction, 0, 4}));
  // Apply and OK each notify the main window once, which gives a total of 2.
  EXPECT_EQ(key_buttons_changed_, 2);
}

TEST_F(CompositeDialogTest, EnterAndEscDoNotCloseIt) {
  Open(kButtonA);
  // On the Media page nothing is capturing, so these keys reach the dialog itself and must not
  // close it.
  Click("CONTROL_MEDIA");
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(dialog_.get(), key);
    EXPECT_TRUE(dialog_->isVisible()) << key;
  }
}

// Cancel, reject() by the main window and the window manager's close all drop the changes
// and end capturing.
TEST_F(CompositeDialogTest, EveryCloseButOkDropsTheChanges) {
  const struct {
    const char* name;
    std::function<void(Tarvik_DlgComposite&)> close;
  } closers[] = {
      {"Cancel", [this](Tarvik_DlgComposite&) { Click("CONTROL_CANCEL"); }},
      {"reject", [](Tarvik_DlgComposite& d) { d.reject(); }},
      {"window manager", [](Tarvik_DlgComposite& d) { d.close(); }},
  };
  for (const auto& closer : closers) {
    SCOPED_TRACE(closer.name);
    Tarvik_DlgComposite& dialog = Open(kButtonA);
    QSignalSpy finished(&dialog, &QDialog::finished);
    auto* field = Control<QLineEdit>("FUNC_KEY_INPUT");
    // B is captured first so that there is a change for the close to drop.
    EXPECT_FALSE(Type(field, kB));
    closer.close(dialog);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.editor().capturing());
    // The record still equals a default KeyAssignment, as left by SetUp.
    EXPECT_EQ(Record(kRecordA), KeyAssignment{});
    EXPECT_EQ(key_buttons_changed_, 0);
    EXPECT_EQ(main_modified_, 0);
    // The hooks are off: keys reach the widgets again.
    EXPECT_TRUE(Type(field, kB));
  }
}

TEST_F(CompositeDialogTest, OpensOnlyForKeyGAndMacroButtons) {
  // Control 1006 is refused outright.
  EXPECT_EQ(Tarvik_DlgComposite::Create(MakeContext(), 1006, kProfile, false, nullptr), nullptr);
  Tarvik_DlgComposite::Context incomplete = MakeContext();
  incomplete.clock = nullptr;
  // A context without a clock is also refused.
  EXPECT_EQ(Tarvik_DlgComposite::Create(incomplete, kButtonA, kProfile, false, nullptr), nullptr);

  Tarvik_DlgComposite::Context broken = MakeContext();
  broken.layout_file = QStringLiteral("/nonexistent/Composite.ini");
  // With a missing layout file, Create still succeeds. OpenBeside then fails, sets StartError and
  // leaves the dialog hidden.
  auto dialog = Tarvik_DlgComposite::Create(broken, kButtonA, kProfile, false, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->OpenBeside(QRect(0, 0, 10, 10)));
  EXPECT_FALSE(dialog->StartError().isEmpty());
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CompositeDialogTest, EveryControlIsPlacedFromTheSkin) {
  Open(kButtonA);
  for (const char* key : {"CONTROL_MASK",
                          "CONTROL_TITLE",
                          "CONTROL_OSK",
                          "CONTROL_CLEAR",
                          "CONTROL_KEY",
                          "CONTROL_MACRO",
                          "CONTROL_MEDIA",
                          "CONTROL_FUNCTION",
                          "CONTROL_OK",
                          "CONTROL_CANCEL",
                          "CONTROL2_APPLY",
                          "FUNC_MACRO_ADD",
                          "FUNC_MACRO_DELETE",
                          "FUNC_MACRO_RECORD",
                          "FUNC_MACRO_DELETE2",
                          "FUNC_MACRO_CLEAR",
                          "FUNC_MACRO_UP_TOP",
                          "FUNC_MACRO_UP",
                          "FUNC_MACRO_DOWN",
                          "FUNC_MACRO_DOWN_BOTTOM",
                          "FUNC_MACRO_RECORD_DELAY",
                          "FUNC_MACRO_LIST2",
                          "FUNC_MACRO_LIST",
                          "FUNC_MACRO_CYCLES",
                          "FUNC_MACRO_CYCLES_PROMPT",
                          "FUNC_MACRO_RECORD_DELAY2",
                          "FUNC_KEY_INPUT",
                          "FUNC_MEDIA_SELECT",
                          "FUNC_FUNCTION_SELECT",
                          "TISHI_SINGLE_STATIC",
                          "MARCO_NAME_SETTING",
                          "KEY_SETTING",
                          "MEDIA_SETTING_TISHI",
                          "FUNCTION_KEY_SETTING_TISHI",
                          "FUNC_MACRO_MEMORY"}) {
    const QWidget* control = Control(key);
    ASSERT_NE(control, nullptr) << key;
    // A key missing from the layout would leave the control at (1, 1), 1 x 1.
    EXPECT_GT(control->width(), 1) << key;
    // Each control's full geometry must lie inside the dialog's own rectangle.
    EXPECT_TRUE(dialog_->rect().contains(control->geometry())) << key;
  }
  // Returns an empty string for a button that has no tooltip.
  const auto tooltip = [this](const char* key) {
    const skin::DelayedTooltip* tip = Control<skin::CPngButton>(key)->Tooltip();
    return tip != nullptr ? tip->Text() : QString();
  };
  EXPECT_EQ(tooltip("CONTROL_OSK"), u"Open the on-screen keyboard");
  EXPECT_EQ(tooltip("CONTROL_CLEAR"), u"Restore the default functiong of buttons");
}

}  // namespace
}  // namespace tarvik::assign::testing
