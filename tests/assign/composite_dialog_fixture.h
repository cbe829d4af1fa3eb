// The key assignment dialog offscreen over a real edit copy with fresh profile blocks, the
// built default skin, a recording prompter, a clock the test sets and settings of its own.
// Key events are made as X11 delivers them: native scan code (evdev code + 8) and key symbol.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>
#include <mutex>

#include "assign/composite_dialog.h"
#include "platform/app_settings.h"
#include "platform/monotonic_clock.h"
#include "skin/png_button.h"
#include "support/recording_prompter.h"
#include "text/language_texts.h"

namespace tarvik::assign::testing {

struct X11Key {
  uint32_t scan_code;
  uint32_t key_symbol;
};
inline constexpr X11Key kA{38, 0x61};
inline constexpr X11Key kB{56, 0x62};
inline constexpr X11Key kPrint{107, 0xff61};
inline constexpr X11Key kSuperL{133, 0xffeb};
inline constexpr X11Key kAudioMute{121, 0x1008ff12};

inline constexpr int kButtonA = 1058;
inline constexpr int kRecordA = 0x01E;
inline constexpr keys::KeyCode kKeyB = 0x030;
inline constexpr int kProfile = 1;

class FakeClock final : public platform::MonotonicClock {
 public:
  int64_t NowMs() const override { return now_ms; }
  int64_t now_ms = 5000;
};

// Notes whether key events reach the widget, past the application's filters.
class KeyArrivals final : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) ++count;
    return false;
  }
};

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "composite_dialog_test";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) {
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
}

class CompositeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    text::ResetLanguageTexts();
    std::lock_guard lock(edit_.mutex());
    for (int block = 0; block < kBlockCount; ++block)
      edit_.data().image.InitialiseBlock(block);
  }

  Tarvik_DlgComposite::Context MakeContext() {
    Tarvik_DlgComposite::Context context;
    context.layout_file = QStringLiteral(TARVIK_SKINS_DIR "/Composite.ini");
    context.skin_folder = QStringLiteral(TARVIK_SKINS_DIR);
    context.edit = &edit_;
    context.prompter = &prompter_;
    context.settings = &settings_;
    context.clock = &clock_;
    context.macro_capacity = capacity_;
    context.key_buttons_changed = [this] { ++key_buttons_changed_; };
    context.main_modified = [this] { ++main_modified_; };
    return context;
  }

  // The dialog for a button, opened beside a button at (100, 100).
  Tarvik_DlgComposite& Open(int control_id, bool g_bank_b = false) {
    dialog_ = Tarvik_DlgComposite::Create(MakeContext(), control_id, kProfile, g_bank_b, nullptr);
    EXPECT_NE(dialog_, nullptr);
    EXPECT_TRUE(dialog_->OpenBeside(QRect(100, 100, 40, 40)))
        << dialog_->StartError().toStdString();
    return *dialog_;
  }

  template <typename T = QWidget>
  T* Control(const char* skin_key) const {
    return dialog_->findChild<T*>(QString::fromLatin1(skin_key));
  }

  void Click(const char* skin_key) const {
    auto* button = Control<skin::CPngButton>(skin_key);
    ASSERT_NE(button, nullptr) << skin_key;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << skin_key;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Sends one key event to a widget of the dialog; true when it reached the widget.
  static bool SendKey(QWidget* target, X11Key key, bool release, bool auto_repeat = false) {
    KeyArrivals arrivals;
    target->installEventFilter(&arrivals);
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_unknown,
                    Qt::NoModifier, key.scan_code, key.key_symbol, 0, QString(), auto_repeat);
    QApplication::sendEvent(target, &event);
    target->removeEventFilter(&arrivals);
    return arrivals.count > 0;
  }
  // A press and a release; true when either reached the widget.
  static bool Type(QWidget* target, X11Key key) {
    const bool press = SendKey(target, key, false);
    return SendKey(target, key, true) || press;
  }

  void SetRecord(int record, const KeyAssignment& assignment) {
    std::lock_guard lock(edit_.mutex());
    edit_.data().image.SetRecord(kProfile, record, assignment);
  }
  KeyAssignment Record(int record) {
    std::lock_guard lock(edit_.mutex());
    return edit_.data().image.Record(kProfile, record);
  }
  void SetMacros(macros::MacroList list) {
    std::lock_guard lock(edit_.mutex());
    edit_.data().macros = std::move(list);
  }
  macros::MacroList Macros() {
    std::lock_guard lock(edit_.mutex());
    return edit_.data().macros;
  }

  EditCopy edit_;
  tarvik::testing::RecordingPrompter prompter_;
  FakeClock clock_;
  platform::AppSettings settings_{QStringLiteral("composite_dialog_test")};
  std::size_t capacity_ = 8192;
  int key_buttons_changed_ = 0;
  int main_modified_ = 0;
  std::unique_ptr<Tarvik_DlgComposite> dialog_;
};

}  // namespace tarvik::assign::testing
