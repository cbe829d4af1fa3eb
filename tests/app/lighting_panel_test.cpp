// The lighting panel in the main window against the real device library and a private
// simulated keyboard: what each effect shows, what every control writes to the keyboard and to
// the user files, painting keys, names and files that are refused, and the window's keys.
// Offscreen: the panel's logic, not its looks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_ids.h"
#include "app/tarvik_dlg.h"
#include "assign/settings_copy.h"
#include "device/device_session.h"
#include "keys/keyboard_picture.h"
#include "lighting/colour_slots.h"
#include "lighting/lighting_panel.h"
#include "lighting/user_colour_files.h"
#include "platform/ini_document.h"
#include "skin/png_button.h"
#include "support/recording_prompter.h"
#include "support/sim_process.h"
#include "text/language_texts.h"
#include "widgets/colour_button.h"
#include "widgets/picture_slider.h"
#include "window_test_application.h"

namespace tarvik::app {
namespace {

using testing::RecordingPrompter;
using testing::SimProcess;

QString DataFolder() {
  return QDir::home().filePath(QStringLiteral("Documents/Tarvik_Q7M"));
}

QString SkinPicture(const char* name) {
  return QString::fromStdString(testing::BinaryFolder()) + QStringLiteral("/Skins/") +
         QString::fromLatin1(name);
}

bool ShowsPicture(const QPixmap& shown, const char* name) {
  return !shown.isNull() && shown.toImage() == QPixmap(SkinPicture(name)).toImage();
}

int ControlOfButton(keys::ButtonIndex index) {
  return keys::kKeyButtons[static_cast<std::size_t>(index)].control_id;
}

class LightingPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(sim_.running()) << sim_.error();
    sim_.ExportEnvironment();
    // Every test starts from its own data folder and lighting memory.
    QDir(DataFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
  }
  void TearDown() override { window_.reset(); }

  // The window shown with the panel, the keyboard attached and read; in lighting mode when
  // asked (dadu.ini says so before the start).
  void StartShown(bool lighting_mode) {
    if (lighting_mode) {
      ASSERT_TRUE(lighting::WriteSettingsFlag(DataFolder(), lighting::kLightingModeKey, true));
    }
    auto_open_.store(true);
    CTarvikDlg::Options options;
    options.paths = platform::ComputePaths(QString::fromStdString(testing::BinaryFolder()),
                                           QDir::home().filePath(QStringLiteral("Documents")));
    options.settings_application = QStringLiteral("lighting_panel_test");
    options.prompter = &prompter_;
    window_ = std::make_unique<CTarvikDlg>(options, edit_, download_, auto_open_);
    ASSERT_TRUE(window_->Start()) << window_->StartError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return session().last_device_count() == 1; }, 20000));
    Settle();
    window_->show();
    Settle();
    ASSERT_NE(panel(), nullptr);
    ASSERT_EQ(window_->lighting()->lighting_mode(), lighting_mode);
  }

  device::DeviceSession& session() { return *window_->session(); }
  lighting::LightingPanel* panel() const { return window_->lighting_panel(); }
  template <typename T = QWidget>
  T* Control(const char* skin_key) const {
    T* control = window_->findChild<T*>(QString::fromLatin1(skin_key));
    EXPECT_NE(control, nullptr) << skin_key;
    return control;
  }
  bool Shown(const char* skin_key) const { return Control(skin_key)->isVisible(); }

  // The keyboard work queued so far has run, and the window has heard its results.
  void Settle() {
    for (int round = 0; round < 3; ++round) {
      window_->DrainKeyboardWork();
      QCoreApplication::processEvents();
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !window_->busy() && (panel() == nullptr || panel()->pending() == 0); },
        20000));
  }

  // Chooses an effect in the chooser as the user does, and waits for its result.
  void ChooseEffect(int effect) {
    auto* chooser = Control<QComboBox>("CONTROL_XGcombox");
    const int index = ChooserIndexOf(window_->lighting()->effects(), effect);
    ASSERT_GE(index, 0) << effect;
    chooser->setCurrentIndex(index);
    emit chooser->activated(index);
    Settle();
    ASSERT_EQ(window_->lighting()->working().effect, effect);
  }

  std::vector<unsigned char> Block() const {
    std::vector<unsigned char> lighting = sim_.Dump("lighting");
    lighting.resize(lighting::kBlockSize);  // profile 0's block
    return lighting;
  }
  std::size_t FramesSent(const std::string& command) const {
    std::size_t n = 0;
    for (const std::string& line : sim_.TraceLines()) {
      if (line.rfind("> ", 0) == 0 && line.compare(11, 2, command) == 0) ++n;
    }
    return n;
  }
  platform::IniDocument UserFile() const {
    return platform::IniDocument::Load(lighting::UserColourFilePath(DataFolder(), 0));
  }

  SimProcess sim_;
  RecordingPrompter prompter_;
  assign::EditCopy edit_;
  assign::DownloadCopy download_;
  std::atomic<bool> auto_open_{true};
  std::unique_ptr<CTarvikDlg> window_;
};

// Each effect shows its own controls; the chooser's choice reaches the keyboard.
// Lighting mode starts in the keyboard's scene: unsaved key edits are asked about first, and
// an open assignment dialog keeps lighting mode off.
TEST_F(LightingPanelTest, LightingModeSwitchesToTheKeyboardsSceneFirst) {
  StartShown(/*lighting_mode=*/false);
  auto* lighting_switch = Control<skin::CPngButton>("CONTROL_DengStaPic");

  window_->OnCommand(1058);  // key A: its assignment dialog
  ASSERT_NE(window_->assignment_dialog(), nullptr);
  lighting_switch->click();
  Settle();
  EXPECT_FALSE(window_->lighting()->lighting_mode());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0], text::Text("PROFILE_SEELCT_PROMPT2"));
  window_->assignment_dialog()->reject();
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->assignment_dialog() == nullptr; }, 20000));

  window_->SetModified(true);
  prompter_.answers = {false};
  lighting_switch->click();
  Settle();
  ASSERT_EQ(prompter_.questions.size(), 1u);
  EXPECT_EQ(prompter_.questions[0], text::Text("PROFILE_SELECT_PROMPT"));
  EXPECT_FALSE(window_->modified());
  EXPECT_TRUE(window_->lighting()->lighting_mode());
}

TEST_F(LightingPanelTest, EachEffectShowsItsControls) {
  StartShown(true);
  const char* const watched[] = {"CONTROL_SpeedSlider", "CONTROL_BLFXLStaPic", "CONTROL_HXysButton",
                                 "CONTROL_FYYSButton",  "CONTROL_LANPIC",      "CONTROL_umCombo"};
  const struct {
    int effect;
    std::vector<bool> shown;  // in the order of `watched`
  } cases[] = {
      {1, {true, true, true, false, false, false}},
      {4, {true, false, false, false, false, false}},
      {6, {false, false, false, true, false, false}},
      {12, {true, true, false, false, false, false}},
      {17, {false, false, false, false, true, false}},
      {18, {false, true, false, false, false, false}},
      {20, {false, false, false, false, false, true}},
  };
  for (const auto& c : cases) {
    ChooseEffect(c.effect);
    EXPECT_EQ(Block()[0], c.effect);
    EXPECT_TRUE(Shown("CONTROL_XGcombox"));
    EXPECT_TRUE(Shown("CONTROL_LightSlider"));
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      EXPECT_EQ(Shown(watched[i]), c.shown[i]) << "effect " << c.effect << ": " << watched[i];
    }
  }
  // Effect 12's direction pictures are the up and down ones; the stored direction chooses.
  ChooseEffect(12);
  const bool up = Block()[3] != 0;
  auto* first = Control<skin::CPngButton>("CONTROL_BLFXLStaPic");
  EXPECT_EQ(first->IsSelected(), up);
  EXPECT_TRUE(ShowsPicture(first->Surface(skin::Look::kSelected), "updown.bmp"));
}

TEST_F(LightingPanelTest, OutsideLightingModeOnlyTheSwitchAndPollingRateShow) {
  StartShown(false);
  EXPECT_TRUE(Shown("CONTROL_DengStatic"));
  EXPECT_TRUE(Shown("CONTROL_DengStaPic"));
  EXPECT_TRUE(Shown("CONTROL_UsbStatic"));
  EXPECT_TRUE(Shown("FUNC_REPORT1"));
  for (const char* key : {"CONTROL_XGcombox", "CONTROL_LightSlider", "CONTROL_umCombo"}) {
    EXPECT_FALSE(Shown(key)) << key;
  }
  EXPECT_EQ(Control<QLabel>("CONTROL_DengStatic")->text(), "Lighting");
  EXPECT_FALSE(window_->preview_running());

  // On: dadu.ini says so, the chooser shows, the preview runs; off again: the keys untinted.
  Control<skin::CPngButton>("CONTROL_DengStaPic")->click();
  Settle();
  EXPECT_TRUE(window_->lighting()->lighting_mode());
  EXPECT_TRUE(lighting::ReadSettingsFlag(DataFolder(), lighting::kLightingModeKey));
  EXPECT_TRUE(Shown("CONTROL_XGcombox"));
  EXPECT_TRUE(window_->preview_running());
  Control<skin::CPngButton>("CONTROL_DengStaPic")->click();
  Settle();
  EXPECT_FALSE(lighting::ReadSettingsFlag(DataFolder(), lighting::kLightingModeKey));
  EXPECT_FALSE(Shown("CONTROL_XGcombox"));
  EXPECT_FALSE(window_->preview_running());
  for (const skin::CPngButton* button : window_->buttons().All()) {
    EXPECT_FALSE(button->IsFramed()) << button->objectName().toStdString();
  }
}

// Every control writes its byte of the current profile's block.
TEST_F(LightingPanelTest, ControlsWriteTheirBytes) {
  StartShown(true);
  ChooseEffect(1);
  auto* brightness = Control<widgets::PictureSlider>("CONTROL_LightSlider");
  auto* main_colour = Control<widgets::ColourButton>("CONTROL_HXysButton");
  main_colour->SetChooser([](const QColor&, QWidget*) { return QColor(10, 20, 30); });
  const struct {
    const char* what;
    std::function<void()> act;
    std::size_t offset;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"brightness 2",
       [&] {
         QTest::keyClick(brightness, Qt::Key_End);
         QTest::keyClick(brightness, Qt::Key_Left);
         QTest::keyClick(brightness, Qt::Key_Left);
       },
       1,
       {2}},
      {"direction right",
       [&] { Control<skin::CPngButton>("CONTROL_BLFXRStaPic")->click(); },
       3,
       {0}},
      {"direction left",
       [&] { Control<skin::CPngButton>("CONTROL_BLFXLStaPic")->click(); },
       3,
       {255}},
      {"colour", [&] { main_colour->click(); }, 4, {0, 10, 20, 30}},
      {"random on", [&] { Control<skin::CPngButton>("CONTROL_HXsjsStaPic")->click(); }, 4, {1}},
      {"polling rate 500", [&] { window_->OnCommand(1169); }, 15, {2}},
  };
  for (const auto& c : cases) {
    c.act();
    Settle();
    const std::vector<unsigned char> block = Block();
    EXPECT_EQ(std::vector<unsigned char>(block.begin() + c.offset,
                                         block.begin() + c.offset + c.bytes.size()),
              c.bytes)
        << c.what;
  }
  EXPECT_TRUE(ShowsPicture(brightness->TrackPicture(), "2.bmp"));
  EXPECT_TRUE(window_->buttons().ById(1169)->IsLookChecked());
  EXPECT_FALSE(window_->buttons().ById(1147)->IsLookChecked());
  // The other group shows the colour too; the random switch shows on after its click.
  EXPECT_EQ(Control<widgets::ColourButton>("CONTROL_FYYSButton")->Colour(), QColor(10, 20, 30));
  EXPECT_TRUE(Control<skin::CPngButton>("CONTROL_HXsjsStaPic")->IsSelected());

  // Effect 17: exactly one of the four pictures is chosen.
  ChooseEffect(17);
  Control<skin::CPngButton>("CONTROL_LVPIC")->click();
  Settle();
  EXPECT_EQ(Block()[17], 2);
  int chosen = 0;
  for (const char* key :
       {"CONTROL_HONGPIC", "CONTROL_HUANGPIC", "CONTROL_LVPIC", "CONTROL_LANPIC"}) {
    chosen += Control<skin::CPngButton>(key)->IsSelected() ? 1 : 0;
  }
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(Control<skin::CPngButton>("CONTROL_LVPIC")->IsSelected());
}

// The speed slider's position q stores 4 - q and shows picture 6 + q.
TEST_F(LightingPanelTest, SpeedSliderPositionToValue) {
  StartShown(true);
  ChooseEffect(1);
  auto* speed = Control<widgets::PictureSlider>("CONTROL_SpeedSlider");
  QTest::keyClick(speed, Qt::Key_Home);
  Settle();
  EXPECT_EQ(Block()[2], 4);
  // Picture 6 + q draws the thumb at position q.
  EXPECT_TRUE(ShowsPicture(speed->TrackPicture(), "6.bmp"));

  // Stored 1 is position 3: a move there writes nothing, a move to 1 writes 3.
  QTest::keyClick(speed, Qt::Key_End);
  QTest::keyClick(speed, Qt::Key_Left);
  Settle();
  ASSERT_EQ(Block()[2], 1);
  EXPECT_EQ(speed->Position(), 3);
  const std::size_t writes = FramesSent("06");
  emit speed->PositionChanged(3);
  Settle();
  EXPECT_EQ(FramesSent("06"), writes);
  QTest::keyClick(speed, Qt::Key_Left);
  QTest::keyClick(speed, Qt::Key_Left);
  Settle();
  EXPECT_EQ(Block()[2], 3);
  EXPECT_TRUE(ShowsPicture(speed->TrackPicture(), "7.bmp"));
}

// A key click paints only in the user effect: the keyboard's colour, the picture and the file.
TEST_F(LightingPanelTest, PaintingAKeyOnlyInTheUserEffect) {
  StartShown(true);
  const int space = ControlOfButton(40);  // slot 108
  ChooseEffect(4);
  const std::size_t colour_writes = FramesSent("11");
  window_->OnCommand(space);
  Settle();
  EXPECT_EQ(FramesSent("11"), colour_writes);
  EXPECT_EQ(window_->assignment_dialog(), nullptr);

  ChooseEffect(20);
  auto* paint = Control<widgets::ColourButton>("CONTROL_USERysButton");
  paint->SetChooser([](const QColor&, QWidget*) { return QColor(1, 2, 3); });
  paint->click();
  Control<skin::CPngButton>("CONTROL_USERgjStaPic1")->click();  // tool 0: the paint colour
  window_->OnCommand(space);
  window_->OnCommand(lighting::kFnControlId);
  Settle();
  const std::vector<unsigned char> colours = sim_.Dump("colours");
  ASSERT_GE(colours.size(), 3u * 111);
  EXPECT_EQ(std::vector<unsigned char>(colours.begin() + 324, colours.begin() + 327),
            (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(std::vector<unsigned char>(colours.begin() + 330, colours.begin() + 333),
            (std::vector<unsigned char>{1, 2, 3}));
  const skin::CPngButton* picture = window_->buttons().ById(space);
  EXPECT_TRUE(picture->IsFramed());
  EXPECT_EQ(picture->FrameColour(), QColor(1, 2, 3));
  const platform::IniDocument file = UserFile();
  const int mode = lighting::CurrentUserModeOf(file);
  EXPECT_EQ(file.String(lighting::ModeSection(mode), u"108", {}), "1,2,3,0");
  EXPECT_EQ(file.String(lighting::ModeSection(mode), u"color", {}), "1,2,3");
  // G buttons are never painted: theirs is the assignment dialog.
  window_->OnCommand(keys::kGButtonControlIds[0]);
  EXPECT_NE(window_->assignment_dialog(), nullptr);
}

TEST_F(LightingPanelTest, UserModesSwitchAndRename) {
  StartShown(true);
  ChooseEffect(20);
  auto* modes = Control<QComboBox>("CONTROL_umCombo");
  ASSERT_EQ(modes->count(), lighting::kUserModes);
  emit modes->activated(3);
  Settle();
  EXPECT_EQ(lighting::CurrentUserModeOf(UserFile()), 3);
  EXPECT_EQ(modes->currentIndex(), 3);

  QLineEdit* edit = modes->lineEdit();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "Night");
  Settle();
  EXPECT_EQ(UserFile().String(u"MODENAME", u"3", {}), "Night");
  EXPECT_EQ(modes->itemText(3), "Night");
  EXPECT_TRUE(prompter_.messages.empty());

  // A name of two lines, or none at all, is refused and the old name kept.
  edit->setText(QStringLiteral("Two\nlines"));
  emit edit->textEdited(edit->text());
  Settle();
  EXPECT_EQ(edit->text(), "Night");
  EXPECT_EQ(prompter_.messages.size(), 1u);
  edit->clear();
  emit edit->textEdited(QString());
  emit edit->editingFinished();
  Settle();
  EXPECT_EQ(edit->text(), "Night");
  EXPECT_EQ(prompter_.messages.size(), 2u);
  EXPECT_EQ(UserFile().String(u"MODENAME", u"3", {}), "Night");
}

// A user file that cannot be written: the change is shown as made, and the message says it
// is not kept; a lighting mode that cannot be stored stays as it was.
TEST_F(LightingPanelTest, UnwritableFilesAreReported) {
  StartShown(false);
  const QString settings = lighting::SettingsFilePath(DataFolder());
  ASSERT_TRUE(QFile::remove(settings));
  ASSERT_TRUE(QDir().mkpath(settings));  // a folder where dadu.ini should be
  Control<skin::CPngButton>("CONTROL_DengStaPic")->click();
  Settle();
  EXPECT_FALSE(window_->lighting()->lighting_mode());
  EXPECT_FALSE(Control<skin::CPngButton>("CONTROL_DengStaPic")->IsSelected());
  EXPECT_FALSE(Shown("CONTROL_XGcombox"));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(prompter_.messages[0].contains(QStringLiteral("Lighting mode")));
  ASSERT_TRUE(QDir(settings).removeRecursively());

  Control<skin::CPngButton>("CONTROL_DengStaPic")->click();
  Settle();
  ASSERT_TRUE(window_->lighting()->lighting_mode());
  ChooseEffect(20);
  const QString user_file = lighting::UserColourFilePath(DataFolder(), 0);
  ASSERT_TRUE(QFile::remove(user_file));
  ASSERT_TRUE(QDir().mkpath(user_file));
  QLineEdit* edit = Control<QComboBox>("CONTROL_umCombo")->lineEdit();
  QTest::keyClicks(edit, "ab");
  Settle();
  // Told once, not at every key; the panel shows the name the engine holds.
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_TRUE(prompter_.messages[1].contains(DataFolder()));
  EXPECT_EQ(Control<QComboBox>("CONTROL_umCombo")->currentText(), edit->text());
  EXPECT_TRUE(QFileInfo(user_file).isDir());
}

// A profile button ends lighting mode and reads the new profile's lighting, which the panel
// then changes at that profile's block.
TEST_F(LightingPanelTest, ProfileChangeEndsLightingMode) {
  StartShown(true);
  ChooseEffect(5);
  const std::size_t reads = FramesSent("05");
  window_->OnCommand(kIdProfile1 + 1);
  Settle();
  EXPECT_GT(FramesSent("05"), reads);
  EXPECT_EQ(window_->current_profile(), 1);
  EXPECT_FALSE(window_->lighting()->lighting_mode());
  EXPECT_FALSE(lighting::ReadSettingsFlag(DataFolder(), lighting::kLightingModeKey));
  EXPECT_FALSE(Shown("CONTROL_XGcombox"));
  EXPECT_FALSE(window_->preview_running());
  for (const skin::CPngButton* button : window_->buttons().All()) {
    EXPECT_FALSE(button->IsFramed()) << button->objectName().toStdString();
  }
  // Back on: the chooser shows profile 1's effect, which a choice writes at profile 1's block.
  Control<skin::CPngButton>("CONTROL_DengStaPic")->click();
  Settle();
  ASSERT_TRUE(window_->lighting()->lighting_mode());
  ChooseEffect(3);
  EXPECT_EQ(sim_.Dump("lighting").at(lighting::kBlockSize), 3);
}

// The arrow keys never step the effect chooser; other controls take them.
TEST_F(LightingPanelTest, ArrowKeysStayOffTheEffectChooser) {
  StartShown(true);
  ChooseEffect(1);
  auto* chooser = Control<QComboBox>("CONTROL_XGcombox");
  const std::size_t writes = FramesSent("06");
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
    QTest::keyClick(chooser, key);
  }
  Settle();
  EXPECT_EQ(FramesSent("06"), writes);
  EXPECT_EQ(window_->lighting()->working().effect, 1);
  auto* brightness = Control<widgets::PictureSlider>("CONTROL_LightSlider");
  QTest::keyClick(brightness, Qt::Key_Home);
  QTest::keyClick(brightness, Qt::Key_Right);
  Settle();
  EXPECT_EQ(Block()[1], 1);
}

// Restore defaults in lighting mode: the keys, then the lighting block, then Apply.
TEST_F(LightingPanelTest, RestoreDefaultsWritesTheDefaultBlock) {
  StartShown(true);
  ChooseEffect(6);
  QTest::keyClick(Control<widgets::PictureSlider>("CONTROL_LightSlider"), Qt::Key_Home);
  Settle();
  prompter_.answers = {true};
  window_->OnCommand(kIdDefaults);
  Settle();
  const std::vector<unsigned char> block = Block();
  EXPECT_EQ(
      std::vector<unsigned char>(block.begin(), block.begin() + 35),
      std::vector<unsigned char>(lighting::kDefaultBlock.begin(), lighting::kDefaultBlock.end()));
  EXPECT_EQ(window_->lighting()->working().effect, 1);
  auto* brightness = Control<widgets::PictureSlider>("CONTROL_LightSlider");
  EXPECT_EQ(brightness->Position(), 4);
  EXPECT_TRUE(ShowsPicture(brightness->TrackPicture(), "4.bmp"));
  EXPECT_EQ(Control<widgets::ColourButton>("CONTROL_HXysButton")->Colour(), QColor(255, 0, 0));
  EXPECT_TRUE(Control<skin::CPngButton>("CONTROL_HXsjsStaPic")->IsSelected());
  EXPECT_TRUE(Shown("CONTROL_HXysButton"));
  EXPECT_FALSE(Shown("CONTROL_FYYSButton"));
  EXPECT_FALSE(window_->modified());
}

}  // namespace
}  // namespace tarvik::app
