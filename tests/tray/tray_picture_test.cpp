// The icon's picture rules, its pictures from the skin folder and which clicks open the window.
#include <gtest/gtest.h>

#include <optional>

#include "tray/tray_activation.h"
#include "tray/tray_picture_state.h"
#include "tray/tray_pictures.h"
#include "tray_test_support.h"

namespace tarvik::tray {
namespace {

// Each step calls Set or SetState and checks three things: the id to show now (empty when nothing
// changes), the current id and the remembered normal id. Set changes only the current id. Kind 0
// with a known id remembers it and shows it unless it is already shown. Kind 0 without an id goes
// back to the remembered id. Kind 1 shows 142 and ignores any id. Unknown kinds and unknown ids
// change nothing.
TEST(TrayPictureStateTest, SetAndStatePicturesShowOnlyChangesAndRememberTheNormalPicture) {
  enum Op { kSet, kState };
  const struct {
    Op op;
    int kind_or_id;
    std::optional<int> id;
    std::optional<int> shown;
    int current;
    int remembered;
  } steps[] = {
      {kSet, 128, {}, {}, 128, 128},    // already showing the no-keyboard picture
      {kSet, 141, {}, 141, 141, 128},   // SetIconPicture does not remember
      {kSet, 141, {}, {}, 141, 128},    // repeated id
      {kSet, 999, {}, {}, 141, 128},    // unknown id
      {kState, 0, 141, {}, 141, 141},   // remembered although already shown
      {kState, 1, {}, 142, 142, 141},   // macro playing
      {kState, 1, {}, {}, 142, 141},    // still playing
      {kState, 0, {}, 141, 141, 141},   // macro done: the remembered picture
      {kState, 1, {}, 142, 142, 141},   //
      {kState, 0, 128, 128, 128, 128},  // detached while playing
      {kState, 0, 999, {}, 128, 128},   // unknown id: neither shown nor remembered
      {kState, 7, 141, {}, 128, 128},   // unknown kind
      {kState, 1, 141, 142, 142, 128},  // kind 1 ignores an id
      {kState, 0, {}, 128, 128, 128},   //
  };
  TrayPictureState state;
  // Numbers the steps from 1 so that a failure names its step.
  int n = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(++n);
    const std::optional<int> shown =
        s.op == kSet ? state.Set(s.kind_or_id) : state.SetState(s.kind_or_id, s.id);
    EXPECT_EQ(shown, s.shown);
    EXPECT_EQ(state.current(), s.current);
    EXPECT_EQ(state.remembered(), s.remembered);
  }
}

// In these cases Trigger always opens. A DoubleClick opens only when the reason before it was not
// a Trigger. Context, MiddleClick and Unknown never open.
TEST(TrayActivationTest, AClickOpensAndADoubleClickOpensOnce) {
  using R = QSystemTrayIcon::ActivationReason;
  const struct {
    const char* name;
    std::vector<R> reasons;
    std::vector<bool> opens;
  } cases[] = {
      {"single click", {R::Trigger}, {true}},
      {"double click on an XEmbed tray", {R::Trigger, R::DoubleClick}, {true, false}},
      {"two double clicks",
       {R::Trigger, R::DoubleClick, R::Trigger, R::DoubleClick},
       {true, false, true, false}},
      {"a tray that reports only double clicks", {R::DoubleClick, R::DoubleClick}, {true, true}},
      {"menu and middle button", {R::Context, R::MiddleClick, R::Unknown}, {false, false, false}},
      {"double click after the menu", {R::Context, R::DoubleClick}, {false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh TrayActivation so that no earlier reason carries over.
    TrayActivation activation;
    std::vector<bool> opens;
    for (const R reason : c.reasons)
      opens.push_back(activation.Opens(reason));
    EXPECT_EQ(opens, c.opens);
  }
}

class TrayPicturesTest : public testing::TrayTest {};

// tray_keyboard.png holds text that cannot be decoded, and the macro picture is absent. Both give
// null icons, while the decodable no-keyboard picture loads.
TEST_F(TrayPicturesTest, MissingOrUndecodablePicturesAreEmptyIcons) {
  folder_.WritePicture("tray_none.png", skin::testing::SolidPicture(16, 16, Qt::red), "PNG");
  folder_.Write("tray_keyboard.png", "not a picture");
  folder_.WritePicture("tarvik.png", skin::testing::SolidPicture(32, 32, Qt::blue), "PNG");
  const TrayPictures pictures = LoadTrayPictures(folder_.Path());
  EXPECT_FALSE(pictures.no_keyboard.isNull());
  EXPECT_TRUE(pictures.keyboard.isNull());
  EXPECT_TRUE(pictures.macro_playing.isNull());
  EXPECT_FALSE(LoadProgramIcon(folder_.Path()).isNull());
  EXPECT_TRUE(LoadProgramIcon(folder_.File("nowhere")).isNull());

  // Find maps 128, 141 and 142 to the three members and returns nullptr for any other id, such as
  // 140.
  EXPECT_EQ(pictures.Find(128), &pictures.no_keyboard);
  EXPECT_EQ(pictures.Find(141), &pictures.keyboard);
  EXPECT_EQ(pictures.Find(142), &pictures.macro_playing);
  EXPECT_EQ(pictures.Find(140), nullptr);
}

}  // namespace
}  // namespace tarvik::tray
