// The macro page of the key assignment dialog: macro-only opening, recording with key events
// and the test's clock, in-place editing of the action list, and the memory meter.
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

#include "composite_dialog_fixture.h"
#include "keys/key_codes.h"
#include "macros/macro_action_list.h"
#include "macros/macro_memory.h"
#include "macros/macro_memory_meter.h"
#include "macros/macro_recorder.h"
#include "macros/macro_test_support.h"

namespace tarvik::assign::testing {
namespace {

using macros::Direction;
using macros::MacroAction;
using macros::MacroActionList;
using macros::testing::Macro;
using macros::testing::Press;
using macros::testing::Release;
using macros::testing::Taps;

// The record that a macro-only apply writes the new macro into; the first test reads it back after
// Apply.
constexpr int kRecordG9 = 256 + 8;
// Taps(n) makes n actions of this key, alternating press and release, each with a 10 ms delay; the
// expected lists below are built from that.
constexpr keys::KeyCode kKeyA = 0x01E;

class MacroPageTest : public CompositeDialogTest {
 protected:
  // The dialog on key A, which plays macro 1.
  void OpenOnMacro(macros::MacroList list) {
    // The record must name macro 1 before Open, because the dialog picks its page from the
    // button's record. An ASSERT failure here returns from this helper only, and the calling test
    // carries on.
    SetMacros(std::move(list));
    SetRecord(kRecordA, {kKindMacro, 1, 1});
    Open(kButtonA);
    ASSERT_EQ(dialog_->editor().shown_page(), Page::kMacro);
  }
  // FUNC_MACRO_LIST2 is the tree of actions; FUNC_MACRO_LIST is the combo box of macro names.
  MacroActionList* List() const { return Control<MacroActionList>("FUNC_MACRO_LIST2"); }
  QString Cell(int row, int column) const {
    QTreeWidgetItem* item = List()->topLevelItem(row);
    // A missing row gives a text that fails any comparison, so there is no null dereference.
    return item != nullptr ? item->text(column) : QStringLiteral("<no row>");
  }
  // Types into the in-place editor of a cell and ends the edit with Enter; the list shows
  // the result once the editor took it.
  void EditCell(int row, int column, const std::function<void(QWidget*)>& type) const {
    MacroActionList* list = List();
    // The item is made current before edit() so that the delegate works on the row being edited.
    list->setCurrentItem(list->topLevelItem(row));
    const QModelIndex index = list->model()->index(row, column);
    list->edit(index);
    // indexWidget() only returns the editor if edit() opened one for this index. Without it the
    // ASSERT stops the helper before it types anything.
    QWidget* editor = list->indexWidget(index);
    ASSERT_NE(editor, nullptr);
    type(editor);
    // Enter commits the edit. The cell may change later, which is why the tests poll with
    // qWaitFor.
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // The caption switches between "Record" and "Stop Record" as recording starts and stops.
  QString RecordCaption() const { return Control<skin::CPngButton>("FUNC_MACRO_RECORD")->text(); }
};

TEST_F(MacroPageTest, MacroOnlyOpeningOffersTheMacroPageAndAppliesG9) {
  SetMacros({Macro(u"Alpha", Taps(2), 1, 1), Macro(u"Beta", {}, 1, 2)});
  // Opening on the macro editing control, not on a key button, puts the editor in macro-only mode.
  Open(kMacroEditingControlId);
  EXPECT_TRUE(dialog_->editor().macro_only());
  EXPECT_TRUE(List()->isVisible());
  for (const char* hidden :
       {"FUNC_KEY_INPUT", "CONTROL_OSK", "FUNC_MEDIA_SELECT", "FUNC_FUNCTION_SELECT"})
    EXPECT_FALSE(Control(hidden)->isVisible()) << hidden;
  for (const char* disabled : {"CONTROL_KEY", "CONTROL_MEDIA", "CONTROL_FUNCTION", "CONTROL_CLEAR"})
    EXPECT_FALSE(Control(disabled)->isEnabled()) << disabled;
  EXPECT_TRUE(Control<skin::CPngButton>("CONTROL_MACRO")->IsLookChecked());
  auto* names = Control<QComboBox>("FUNC_MACRO_LIST");
  ASSERT_EQ(names->count(), 2);
  EXPECT_EQ(names->currentText(), u"Alpha");
  EXPECT_EQ(List()->topLevelItemCount(), 2);

  // Adding a macro selects it by its default name and shows an empty action list.
  Click("FUNC_MACRO_ADD");
  EXPECT_EQ(names->count(), 3);
  EXPECT_EQ(names->currentText(), u"Macro1");
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  auto* cycles = Control<QLineEdit>("FUNC_MACRO_CYCLES");
  cycles->selectAll();
  // Typing 300 shows 255, so the cycles field caps what it accepts at 255.
  QTest::keyClicks(cycles, QStringLiteral("300"));
  EXPECT_EQ(cycles->text(), u"255");
  EXPECT_TRUE(Control("CONTROL2_APPLY")->isEnabled());

  Click("CONTROL2_APPLY");
  const macros::MacroList applied = Macros();
  ASSERT_EQ(applied.size(), 3u);
  EXPECT_EQ(applied[2].name, u"Macro1");
  // The new macro takes id 3, the one after the two existing ids 1 and 2.
  EXPECT_EQ(applied[2].id, 3);
  EXPECT_EQ(applied[2].cycles, 255);
  EXPECT_EQ(applied[2].new_flag, 0);
  // G9's record now plays the new macro: the value is its id 3 and the extra field holds its 255
  // cycles.
  EXPECT_EQ(Record(kRecordG9).kind, kKindMacro);
  EXPECT_EQ(Record(kRecordG9).value, 3u);
  EXPECT_EQ(Record(kRecordG9).extra, 255);
  EXPECT_EQ(key_buttons_changed_, 1);
  EXPECT_EQ(main_modified_, 1);
}

TEST_F(MacroPageTest, CancelDropsMacroEdits) {
  const macros::MacroList before = {Macro(u"Alpha", Taps(2), 1, 1)};
  OpenOnMacro(before);
  Click("FUNC_MACRO_ADD");
  // The add and the delete both act only on the dialog's copy; Cancel throws that copy away.
  Click("FUNC_MACRO_DELETE");
  Click("CONTROL_CANCEL");
  EXPECT_EQ(Macros(), before);
  EXPECT_EQ(Record(kRecordA), (KeyAssignment{kKindMacro, 1, 1}));
}

TEST_F(MacroPageTest, RecordingInsertsKeyEventsAfterTheSelectedAction) {
  // With record delay on, the gaps between key events are taken from clock_ rather than a fixed 10
  // ms.
  ASSERT_TRUE(macros::WriteRecordDelay(settings_, true));
  OpenOnMacro({Macro(u"Five", Taps(5), 1, 1)});
  EXPECT_TRUE(Control<QWidget>("FUNC_MACRO_RECORD_DELAY")->property("checked").toBool());
  // Recorded events go in after row 1, the first Release of A.
  List()->setCurrentItem(List()->topLevelItem(1));
  EXPECT_EQ(RecordCaption(), u"Record");
  Click("FUNC_MACRO_RECORD");
  EXPECT_EQ(RecordCaption(), u"Stop Record");
  EXPECT_TRUE(Control<skin::CPngButton>("FUNC_MACRO_RECORD")->IsLookChecked());
  EXPECT_FALSE(Control("FUNC_MACRO_LIST")->isEnabled());
  EXPECT_FALSE(Control("FUNC_MACRO_ADD")->isEnabled());

  // Trace of the delays: 120 ms after recording starts, B is pressed, so row 1's delay becomes
  // 120. 130 ms later B is released, so the Press of B gets 130. The Release of B keeps the
  // default 10.
  clock_.now_ms += 120;
  EXPECT_FALSE(SendKey(List(), kB, false));
  // A false result means the page consumed the event. The auto-repeat press is consumed but adds
  // no row.
  EXPECT_FALSE(SendKey(List(), kB, false, /*auto_repeat=*/true)) << "repeats are held back";
  clock_.now_ms += 130;
  EXPECT_FALSE(SendKey(List(), kB, true));
  EXPECT_TRUE(Type(List(), kAudioMute)) << "media keys pass unrecorded";
  Click("FUNC_MACRO_RECORD");
  EXPECT_EQ(RecordCaption(), u"Record");
  EXPECT_TRUE(Control("FUNC_MACRO_LIST")->isEnabled());
  EXPECT_TRUE(Type(List(), kB)) << "no recording, no hook";

  // The five tapped actions with Press B and Release B inserted at rows 2 and 3; row 1's delay
  // changed from 10 to 120.
  const std::vector<MacroAction> expected = {
      Press(kKeyA, 10), Release(kKeyA, 120), Press(kKeyB, 130), Release(kKeyB, 10),
      Press(kKeyA, 10), Release(kKeyA, 10),  Press(kKeyA, 10)};
  ASSERT_EQ(List()->topLevelItemCount(), 7);
  EXPECT_EQ(Cell(2, 0), u"B");
  EXPECT_EQ(Cell(2, 2), u"130");
  EXPECT_EQ(Cell(3, 1), macros::DirectionText(Direction::kRelease));
  Click("CONTROL_OK");
  ASSERT_EQ(Macros().size(), 1u);
  EXPECT_EQ(Macros()[0].actions, expected);
  // Recording edits the macro's actions only; the key's record still names macro 1 with the same
  // values.
  EXPECT_EQ(Record(kRecordA), (KeyAssignment{kKindMacro, 1, 1}));
}

TEST_F(MacroPageTest, CellsAreEditedInPlace) {
  OpenOnMacro({Macro(u"Two", Taps(2), 1, 1)});
  // Recording is started first, to show that opening a cell editor stops it.
  Click("FUNC_MACRO_RECORD");
  ASSERT_EQ(RecordCaption(), u"Stop Record");

  EditCell(0, 2, [](QWidget* editor) { static_cast<QLineEdit*>(editor)->setText("12345"); });
  // Opening the delay field stopped the recording, so the typing was not recorded.
  EXPECT_EQ(RecordCaption(), u"Record");
  // 12345 is shown as 12340, so a typed delay is brought down to a multiple of 10.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Cell(0, 2) == u"12340"; }))
      << Cell(0, 2).toStdString();
  EXPECT_EQ(List()->topLevelItemCount(), 2);
  // A delay under the limit is taken without any message.
  EXPECT_TRUE(prompter_.messages.empty());

  EditCell(1, 2, [](QWidget* editor) { static_cast<QLineEdit*>(editor)->setText("50000"); });
  // 50000 is over the maximum, so it is set to 40000 and one message is shown.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Cell(1, 2) == u"40000"; }));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0], u"Maximum delay time is: 40000(ms) ");

  EditCell(0, 0, [](QWidget* editor) {
    // The key column's editor is a combo box whose position for a key comes from
    // keys::ListPositionOf.
    static_cast<QComboBox*>(editor)->setCurrentIndex(keys::ListPositionOf(kKeyB));
  });
  ASSERT_TRUE(QTest::qWaitFor([this] { return Cell(0, 0) == u"B"; }));
  // In the direction column, index 1 is Release, as the check that follows shows.
  EditCell(0, 1, [](QWidget* editor) { static_cast<QComboBox*>(editor)->setCurrentIndex(1); });
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return Cell(0, 1) == macros::DirectionText(Direction::kRelease); }));

  Click("CONTROL2_APPLY");
  // Row 0 was Press A with 10 ms and is now Release B with 12340; row 1 keeps its key and
  // direction and only has its delay raised to 40000.
  EXPECT_EQ(Macros()[0].actions,
            (std::vector<MacroAction>{Release(kKeyB, 12340), Release(kKeyA, 40000)}));
}

TEST_F(MacroPageTest, MeterTurnsRedWhenTheListOutgrowsTheMemory) {
  const macros::MacroList list = {Macro(u"Four", Taps(4), 1, 1)};
  // Exactly the room the list takes without its names.
  capacity_ = macros::MeasureMacroMemory(list, 0).used;
  OpenOnMacro(list);
  auto* meter = Control<macros::MacroMemoryMeter>("FUNC_MACRO_MEMORY");
  ASSERT_NE(meter, nullptr);
  EXPECT_TRUE(meter->isVisible());
  EXPECT_FALSE(meter->Use().too_long);
  // A list that fills the memory exactly still fits: nothing is left, yet too_long stays false.
  EXPECT_EQ(meter->Use().left, 0u);
  EXPECT_TRUE(meter->Caption().contains(QString::number(capacity_)))
      << meter->Caption().toStdString();
  const QColor fits = meter->BarColour();

  Click("FUNC_MACRO_RECORD");
  // Type sends a press and a release, so two actions are recorded, which goes past the capacity.
  EXPECT_FALSE(Type(List(), kB));
  EXPECT_TRUE(meter->Use().too_long);
  EXPECT_NE(meter->BarColour(), fits);
  EXPECT_EQ(meter->BarColour().red(), 0xff);
  EXPECT_TRUE(meter->Caption().startsWith(u"Macro memory full")) << meter->Caption().toStdString();

  Click("FUNC_MACRO_RECORD");
  ASSERT_EQ(List()->topLevelItemCount(), 6);
  // The two recorded rows are deleted from the bottom, row 5 then row 4, so the first deletion
  // does not shift the second one's index. This brings the list back to the four actions that fit.
  for (const int row : {5, 4}) {
    List()->setCurrentItem(List()->topLevelItem(row));
    Click("FUNC_MACRO_DELETE2");
  }
  EXPECT_FALSE(meter->Use().too_long) << meter->Caption().toStdString();
}

}  // namespace
}  // namespace tarvik::assign::testing
