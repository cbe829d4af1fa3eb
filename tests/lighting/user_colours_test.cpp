// Per-key colour maps and the user colour files against a simulated keyboard: the files'
// contents, the command-17 frames and the keyboard's colour area.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <QRegularExpression>

#include "device/device_result.h"
#include "lighting/colour_slots.h"
#include "lighting_fixture.h"
#include "platform/ini_document.h"
#include "platform/paths.h"

namespace tarvik::lighting::testing {
namespace {

using namespace Qt::StringLiterals;

// This is an index into keys::kKeyButtons, not a control id, and the space bar's colour slot is
// 108. Esc, index 37, uses slot 0.
constexpr int kSpaceBar = 40;  // ButtonIndex
constexpr int kEscape = 37;

// PaintKey takes control ids, so the tests convert a button index through kKeyButtons.
int ControlOf(int button) {
  return keys::kKeyButtons[static_cast<std::size_t>(button)].control_id;
}

// The colour of a slot in profile p's map in the keyboard's colour area.
Colour AreaColour(const std::vector<uint8_t>& area, int p, int slot) {
  // Each profile owns a 512-byte region, and each slot takes three bytes in MakeColour's argument
  // order. For example, profile 1, slot 108 starts at 512 + 324 = 836.
  const std::size_t at = static_cast<std::size_t>(p * 512 + slot * 3);
  return MakeColour(area[at], area[at + 1], area[at + 2]);
}

class UserColoursTest : public LightingTest {
 protected:
  // Profile p is current and the keyboard shows the user effect.
  void UseProfile(int p) {
    // The order matters: set the profile, read the keyboard state, select the user effect by its
    // chooser index, then load the modes.
    engine().SetCurrentProfile(p);
    ASSERT_EQ(engine().ReadLightingState(), device::kOk);
    ASSERT_EQ(engine().SelectEffect(engine().ChooserIndexOfEffect(kUserEffect)), device::kOk);
    ASSERT_EQ(engine().LoadUserModes(), device::kOk);
    // Frames and tints produced during setup are discarded so each test sees only its own.
    NewFrames();
    panel_.tints.clear();
  }
  // The file is reloaded from disk on each call, so it reflects the latest write.
  platform::IniDocument File(int n) const { return platform::IniDocument::Load(UserFile(n)); }

  // The nine frames of a full send for profile p, checked against the engine's map.
  void ExpectFullSend(const std::vector<SentFrame>& frames, int p) {
    // A full send is Cmd(1), seven command-17 frames, then Cmd(2).
    ASSERT_EQ(frames.size(), 9u);
    EXPECT_EQ(frames.front(), Cmd(1));
    EXPECT_EQ(frames.back(), Cmd(2));
    const ColourMap& map = engine().colour_map(p);
    for (int i = 0; i < 7; ++i) {
      const SentFrame& f = frames[static_cast<std::size_t>(1 + i)];
      EXPECT_EQ(f.command, 17);
      // Each of the seven frames carries 54 bytes, 378 in all. For example, profile 1's third
      // frame (i = 2) goes to 512 + 108 = 620.
      EXPECT_EQ(f.address, p * 512 + i * 54);
      EXPECT_EQ(f.payload, std::vector<uint8_t>(map.begin() + i * 54, map.begin() + i * 54 + 54));
    }
  }
};

TEST_F(UserColoursTest, WithoutFilesEveryKeyIsRedAndEveryOtherSlotBlack) {
  // No user file exists for profile 1, yet the send still succeeds with defaults.
  engine().SetCurrentProfile(1);
  const std::vector<uint8_t> before = Colours();
  EXPECT_EQ(engine().SendUserColourMap(), device::kOk);
  ExpectFullSend(NewFrames(), 1);

  // This marks every slot that some paintable key maps to, and only those slots are expected red.
  std::vector<bool> key_slot(kColourSlots, false);
  for (int k = 0; k < kPaintableKeys; ++k)
    key_slot[static_cast<std::size_t>(SlotOfKey(k))] = true;
  const std::vector<uint8_t> area = Colours();
  for (int slot = 0; slot < kColourSlots; ++slot) {
    EXPECT_EQ(AreaColour(area, 1, slot), key_slot[static_cast<std::size_t>(slot)] ? kRed : kBlack)
        << "slot " << slot;
  }
  // Only profile 1's 378 bytes changed.
  for (std::size_t i = 0; i < area.size(); ++i) {
    // Profile 1's map starts at 512, so any byte outside [512, 512 + kColourMapBytes) must be left
    // as it was.
    if (i < 512 || i >= 512 + kColourMapBytes) {
      ASSERT_EQ(area[i], before[i]) << "byte " << i;
    }
  }
  // Without a file, every key has flag 1, so it follows the base colour.
  for (int k = 0; k < kPaintableKeys; ++k)
    EXPECT_EQ(engine().base_flag(1, k), 1);
  EXPECT_EQ(engine().user_effect(), UserEffectValues{});
}

TEST_F(UserColoursTest, SendLoadsTheCurrentUserModeFromTheProfilesFile) {
  // PRESENTMODE chooses Mode4, so the Mode0 entry is ignored. "0=bad" cannot be parsed, and 110's
  // flag of 5 is non-zero.
  PutFile(UserFile(2),
          "[PRESENTMODE]\nmode=4\n[Mode4]\ntool=1\njcolor=1,2,3\ncolor=4,5,6\n"
          "108=10,20,30,0\n110=7,8,9,5\n0=bad\n[Mode0]\n108=99,99,99,1\n");
  engine().SetCurrentProfile(2);
  EXPECT_EQ(engine().SendUserColourMap(), device::kOk);
  ExpectFullSend(NewFrames(), 2);
  // The settings are tool, jcolor and color. Later tests show that SetBaseColour writes jcolor and
  // SetPaintColour writes color.
  EXPECT_EQ(engine().user_effect(),
            (UserEffectValues{4, {1, MakeColour(1, 2, 3), MakeColour(4, 5, 6)}}));

  const std::vector<uint8_t> area = Colours();
  EXPECT_EQ(AreaColour(area, 2, 108), MakeColour(10, 20, 30));  // space bar
  EXPECT_EQ(engine().base_flag(2, kSpaceBar), 0);
  EXPECT_EQ(AreaColour(area, 2, kFnSlot), MakeColour(7, 8, 9));
  EXPECT_EQ(engine().base_flag(2, kFnKey), 1);  // any non-zero flag
  EXPECT_EQ(AreaColour(area, 2, 0), kRed);      // Esc: unreadable, so the default
  EXPECT_EQ(engine().base_flag(2, kEscape), 1);
}

// A value that cannot be parsed reads as the key's default.
TEST(UserColourFileValues, GarbageReadsAsTheDefault) {
  struct Case {
    const char* value;
    KeyColour key;
  };
  // A key's default is red with the flag set.
  const KeyColour fallback{kRed, true};
  // A value needs exactly four integers, each colour in 0..255, with no trailing text. Spaces and
  // tabs around each part and surrounding quotes are accepted. A flag of 0 reads false and any
  // other integer, even -4, reads true. The 20-digit component is out of range and falls back.
  const std::vector<Case> cases = {
      {"1,2,3,0", {MakeColour(1, 2, 3), false}},
      {"1,2,3,1", {MakeColour(1, 2, 3), true}},
      {"1,2,3,-4", {MakeColour(1, 2, 3), true}},
      {" 0 , 255 ,\t128, 0 ", {MakeColour(0, 255, 128), false}},
      {"\"5,6,7,0\"", {MakeColour(5, 6, 7), false}},
      {"", fallback},
      {"1,2,3", fallback},
      {"1,2,3,0,0", fallback},
      {"1,2,,0", fallback},
      {"a,b,c,0", fallback},
      {"1,2,3,x", fallback},
      {"1.5,2,3,0", fallback},
      {"256,0,0,0", fallback},
      {"0,-1,0,0", fallback},
      {"0,0,99999999999999999999,0", fallback},
      {"1,2,3,0junk", fallback},
  };
  for (const Case& c : cases) {
    const auto file = platform::IniDocument::FromBytes(QByteArray("[Mode0]\n40=") + c.value);
    EXPECT_EQ(KeyColourOf(file, 0, 40), c.key) << c.value;
  }
  // An empty document also gives the default.
  EXPECT_EQ(KeyColourOf(platform::IniDocument{}, 0, 40), fallback);
}

TEST(UserColourFileValues, ModeToolAndColoursFallBackToTheirDefaults) {
  struct Case {
    const char* text;
    int mode;
    UserModeSettings settings;  // of the mode read
  };
  // Mode 10, -1 or a non-number falls back to 0. Mode 10 then reads Mode0's tool=1, and with no
  // colours present that gives black for both. The last two cases have every field malformed and
  // read as UserModeSettings{}.
  const std::vector<Case> cases = {
      {"", 0, {}},
      {"[PRESENTMODE]\nmode=9\n[Mode9]\ntool=1\njcolor=9,8,7\ncolor=6,5,4\n",
       9,
       {1, MakeColour(9, 8, 7), MakeColour(6, 5, 4)}},
      {"[PRESENTMODE]\nmode=10\n[Mode0]\ntool=1\n", 0, {1, kBlack, kBlack}},
      {"[PRESENTMODE]\nmode=-1\n", 0, {}},
      {"[PRESENTMODE]\nmode=x\n", 0, {}},
      {"[PRESENTMODE]\nmode=3\n[Mode3]\ntool=2\njcolor=1,2\ncolor=1,2,3,4\n", 3, {}},
      {"[PRESENTMODE]\nmode=3\n[Mode3]\ntool=x\njcolor=300,0,0\ncolor=red\n", 3, {}},
  };
  for (const Case& c : cases) {
    const auto file = platform::IniDocument::FromBytes(c.text);
    const int mode = CurrentUserModeOf(file);
    EXPECT_EQ(mode, c.mode) << c.text;
    EXPECT_EQ(SettingsOf(file, mode), c.settings) << c.text;
  }
  // Modes with no entry under MODENAME get the name "0".
  const auto names = UserModeNamesOf(platform::IniDocument::FromBytes("[MODENAME]\n3=Fire\n"));
  for (int n = 0; n < kUserModes; ++n)
    EXPECT_EQ(names[static_cast<std::size_t>(n)], n == 3 ? u"Fire"_s : u"0"_s);
}

TEST_F(UserColoursTest, HugeOrBinaryFilesReadAsDefaultsAndAreNeverRewritten) {
  // Over the size the program reads: defaults, and painting leaves the file alone.
  {
    QFile file(UserFile(0));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize fills the file with zero bytes to one byte past the read limit.
    ASSERT_TRUE(file.resize(platform::kIniFileMaxBytes + 1));
  }
  UseProfile(0);
  // Esc shows the default red, and painting reports kFileNotSaved without touching the oversized
  // file.
  EXPECT_EQ(AreaColour(Colours(), 0, 0), kRed);
  EXPECT_EQ(engine().PaintKey(ControlOf(kEscape)), kFileNotSaved);
  EXPECT_EQ(QFileInfo(UserFile(0)).size(), platform::kIniFileMaxBytes + 1);

  // Random bytes, with section headers and keys mixed in.
  QByteArray noise;
  // This writes 200000 bytes of (i * 7919) % 251, followed by text. The trailing "[Mode0]" section
  // is still found after the noise. The 108 line holds bytes that are not digits, so it reads red.
  for (int i = 0; i < 200000; ++i)
    noise.append(static_cast<char>((i * 7919) % 251));
  noise.append("\n[Mode0]\n0=1,2,3,0\n[Mode0\n108=\xff\xfe,1,2,0\n");
  PutFile(UserFile(1), noise);
  UseProfile(1);
  EXPECT_EQ(AreaColour(Colours(), 1, 0), MakeColour(1, 2, 3));
  EXPECT_EQ(AreaColour(Colours(), 1, 108), kRed);
}

TEST_F(UserColoursTest, PaintWritesOneSlotToTheKeyboardAndToTheFile) {
  // Tool 0, base colour 0,0,255, paint colour 0,255,0.
  PutFile(UserFile(1), "[PRESENTMODE]\nmode=2\n[Mode2]\ntool=0\njcolor=0,0,255\ncolor=0,255,0\n");
  UseProfile(1);

  EXPECT_EQ(engine().PaintKey(ControlOf(kSpaceBar)), device::kOk);
  // Painting sends a single three-byte command-17 frame at profile 1's offset plus 108 * 3,
  // between Cmd(1) and Cmd(2). With tool 0 it carries the paint colour.
  EXPECT_EQ(NewFrames(), (std::vector<SentFrame>{Cmd(1), {17, 3, 512 + 324, {0, 255, 0}}, Cmd(2)}));
  EXPECT_EQ(panel_.tints,
            (std::vector<std::pair<int, Colour>>{{ControlOf(kSpaceBar), MakeColour(0, 255, 0)}}));
  // With tool 0 the key is written with flag false and keeps its own colour.
  EXPECT_EQ(KeyColourOf(File(1), 2, 108), (KeyColour{MakeColour(0, 255, 0), false}));
  EXPECT_EQ(engine().base_flag(1, kSpaceBar), 0);
  EXPECT_EQ(AreaColour(Colours(), 1, 108), MakeColour(0, 255, 0));

  // The Fn button has slot 110 (address 512 + 330); with tool 1 it takes the base colour.
  EXPECT_EQ(engine().SetTool(1), device::kOk);
  // Fn is addressed through kFnControlId. With tool 1 it gets the base colour and flag true, and
  // SetTool writes tool=1 into Mode2.
  EXPECT_EQ(engine().PaintKey(kFnControlId), device::kOk);
  EXPECT_EQ(NewFrames(), (std::vector<SentFrame>{Cmd(1), {17, 3, 512 + 330, {0, 0, 255}}, Cmd(2)}));
  EXPECT_EQ(KeyColourOf(File(1), 2, kFnSlot), (KeyColour{MakeColour(0, 0, 255), true}));
  EXPECT_EQ(File(1).String(u"Mode2", u"tool", {}), u"1");

  // G buttons and unknown controls are never painted.
  EXPECT_EQ(engine().PaintKey(keys::kGButtonControlIds[0]), kNotAllowed);
  EXPECT_EQ(engine().PaintKey(999), kNotAllowed);
  EXPECT_TRUE(NewFrames().empty());
}

TEST_F(UserColoursTest, PaintDoesNothingOutsideTheUserEffect) {
  UseProfile(0);
  // Effect 4 replaces the user effect, so painting is refused. No file is created for profile 0
  // either.
  ASSERT_EQ(engine().SelectEffect(engine().ChooserIndexOfEffect(4)), device::kOk);
  NewFrames();
  EXPECT_EQ(engine().PaintKey(ControlOf(kSpaceBar)), kNotAllowed);
  EXPECT_TRUE(NewFrames().empty());
  EXPECT_TRUE(panel_.tints.empty());
  EXPECT_FALSE(QFile::exists(UserFile(0)));
}

TEST_F(UserColoursTest, BaseColourRecoloursOnlyTheKeysThatFollowIt) {
  UseProfile(0);
  ASSERT_EQ(engine().SetPaintColour(MakeColour(9, 9, 9)), device::kOk);
  // Esc is painted with tool 0 and keeps 9,9,9 afterwards. The space bar is painted with tool 1
  // and follows the base colour.
  ASSERT_EQ(engine().PaintKey(ControlOf(kEscape)), device::kOk);  // tool 0: own colour
  ASSERT_EQ(engine().SetTool(1), device::kOk);
  ASSERT_EQ(engine().PaintKey(ControlOf(kSpaceBar)), device::kOk);  // tool 1: follows
  NewFrames();
  panel_.tints.clear();

  const Colour blue = MakeColour(0, 0, 200);
  // A base colour change sends the whole map. It tints every key except Esc, so kPaintableKeys -
  // 1.
  EXPECT_EQ(engine().SetBaseColour(blue), device::kOk);
  ExpectFullSend(NewFrames(), 0);
  const std::vector<uint8_t> area = Colours();
  EXPECT_EQ(AreaColour(area, 0, 108), blue);
  EXPECT_EQ(AreaColour(area, 0, 0), MakeColour(9, 9, 9));
  EXPECT_EQ(AreaColour(area, 0, kFnSlot), blue);  // never painted: follows from the start
  EXPECT_EQ(panel_.tints.size(), static_cast<std::size_t>(kPaintableKeys - 1));

  const auto file = File(0);
  EXPECT_EQ(SettingsOf(file, 0), (UserModeSettings{1, blue, MakeColour(9, 9, 9)}));
  EXPECT_EQ(KeyColourOf(file, 0, 108), (KeyColour{blue, true}));
  EXPECT_EQ(KeyColourOf(file, 0, 0), (KeyColour{MakeColour(9, 9, 9), false}));
  // Keys that follow the base colour are written to the file with flag 1, for example F1 under key
  // "1".
  EXPECT_EQ(file.String(u"Mode0", u"1", {}), u"0,0,200,1");  // F1, written with flag 1

  // The same base colour again: nothing written, nothing sent.
  const QByteArray bytes = FileBytes(UserFile(0));
  EXPECT_EQ(engine().SetBaseColour(blue), device::kOk);
  EXPECT_TRUE(NewFrames().empty());
  EXPECT_EQ(FileBytes(UserFile(0)), bytes);
}

TEST_F(UserColoursTest, PaintColourAndToolAreStoredButNotSent) {
  UseProfile(2);
  EXPECT_EQ(engine().SetPaintColour(MakeColour(1, 2, 3)), device::kOk);
  // Only the current mode's section is written, with three keys.
  EXPECT_EQ(FileBytes(UserFile(2)), "[Mode0]\ntool=0\njcolor=0,0,0\ncolor=1,2,3\n");
  EXPECT_EQ(engine().SetTool(1), device::kOk);
  EXPECT_EQ(FileBytes(UserFile(2)), "[Mode0]\ntool=1\njcolor=0,0,0\ncolor=1,2,3\n");
  // Only tools 0 and 1 are accepted, and neither setting sends any frame.
  EXPECT_EQ(engine().SetTool(2), kNotAllowed);
  EXPECT_TRUE(NewFrames().empty());
}

TEST_F(UserColoursTest, SelectUserModeStoresItSendsItsMapAndRepaintsTheKeys) {
  // Mode7 has no color key, so the paint colour reads black.
  PutFile(UserFile(1), "[MODENAME]\n0=Calm\n7=Storm\n[Mode7]\ntool=1\njcolor=1,1,1\n108=0,0,9,0\n");
  UseProfile(1);
  EXPECT_EQ(panel_.mode_names[7], u"Storm");

  EXPECT_EQ(engine().SelectUserMode(7), device::kOk);
  ExpectFullSend(NewFrames(), 1);
  // Selecting a mode stores it under PRESENTMODE.
  EXPECT_EQ(File(1).Int(u"PRESENTMODE", u"mode", -1), 7);
  EXPECT_EQ(panel_.user_effect, (UserEffectValues{7, {1, MakeColour(1, 1, 1), kBlack}}));
  EXPECT_EQ(AreaColour(Colours(), 1, 108), MakeColour(0, 0, 9));
  // Every key, the Fn button and the nine G buttons (slot 125, never painted: black).
  ASSERT_EQ(panel_.tints.size(), static_cast<std::size_t>(kPaintableKeys + 9));
  EXPECT_EQ(panel_.tints[kSpaceBar], std::make_pair(ControlOf(kSpaceBar), MakeColour(0, 0, 9)));
  EXPECT_EQ(panel_.tints.back(), std::make_pair(keys::kGButtonControlIds[8], kBlack));

  // Mode 10 is refused and nothing is sent.
  EXPECT_EQ(engine().SelectUserMode(10), kNotAllowed);
  EXPECT_TRUE(NewFrames().empty());
}

TEST_F(UserColoursTest, RenamingWritesTheNameOnEveryChange) {
  UseProfile(0);
  ASSERT_EQ(engine().SelectUserMode(3), device::kOk);
  const QString name = u"Ocean"_s;
  // Each prefix "O", "Oc" and so on up to "Ocean" is written at once, so the panel receives five
  // renames.
  for (qsizetype n = 1; n <= name.size(); ++n) {
    EXPECT_EQ(engine().RenameUserMode(name.first(n)), device::kOk);
    EXPECT_EQ(File(0).String(u"MODENAME", u"3", {}), name.first(n));
  }
  EXPECT_EQ(panel_.renamed.size(), 5u);
  EXPECT_EQ(panel_.renamed.back(), std::make_pair(3, name));
  EXPECT_EQ(engine().user_mode_names()[3], name);
  // A name that an INI line cannot hold leaves the file as it was.
  EXPECT_EQ(engine().RenameUserMode(u"two\nlines"_s), kFileNotSaved);
  EXPECT_EQ(File(0).String(u"MODENAME", u"3", {}), name);
}

TEST_F(UserColoursTest, RestoreReplacesOnlyTheCurrentProfilesFile) {
  PutFile(UserFile(3), "[MODENAME]\n0=Factory\n[Mode0]\n108=1,1,1,0\n");
  PutFile(UserFile(0), "[MODENAME]\n0=Mine0\n");
  PutFile(UserFile(1), "[MODENAME]\n0=Mine1\n");
  PutFile(UserFile(2), "[MODENAME]\n0=Mine2\n");
  UseProfile(1);
  // File 3 is copied byte for byte over the current profile's file only. The map is then sent, and
  // the names are reloaded from the copy.
  EXPECT_EQ(engine().RestoreUserColours(), device::kOk);
  ExpectFullSend(NewFrames(), 1);
  EXPECT_EQ(FileBytes(UserFile(1)), FileBytes(UserFile(3)));
  EXPECT_EQ(FileBytes(UserFile(0)), "[MODENAME]\n0=Mine0\n");
  EXPECT_EQ(FileBytes(UserFile(2)), "[MODENAME]\n0=Mine2\n");
  EXPECT_EQ(panel_.mode_names[0], u"Factory");
  EXPECT_EQ(AreaColour(Colours(), 1, 108), MakeColour(1, 1, 1));

  // Without file 3 the profile's file keeps its contents.
  QFile::remove(UserFile(3));
  PutFile(UserFile(1), "[MODENAME]\n0=Kept\n");
  // Without file 3, restore returns kNoDefaultColours and keeps the profile's file.
  EXPECT_EQ(engine().RestoreUserColours(), kNoDefaultColours);
  EXPECT_EQ(FileBytes(UserFile(1)), "[MODENAME]\n0=Kept\n");
}

TEST_F(UserColoursTest, SendResultsDoNotStopTheMapOrTheFile) {
  UseProfile(0);
  // This refuses every frame whose byte 3 is 17, which are the command-17 frames.
  filter_->refuse = [](std::span<const uint8_t> frame) { return frame[3] == 17; };
  EXPECT_EQ(engine().SetPaintColour(MakeColour(5, 5, 5)), device::kOk);
  // The refused send is reported, but the file and the engine's map (byte 324 is slot 108's first
  // byte) are still updated.
  EXPECT_EQ(engine().PaintKey(ControlOf(kSpaceBar)), device::kSendRefused);
  EXPECT_EQ(KeyColourOf(File(0), 0, 108), (KeyColour{MakeColour(5, 5, 5), false}));
  EXPECT_EQ(engine().colour_map(0)[324], 5);
  EXPECT_EQ(Shapes(NewFrames()), (std::vector<SentFrame>{Cmd(1), Cmd(2)}));
}

class UserColourFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // data_ is only a path here; each test creates the folder itself when it needs it.
    data_ = folder_.filePath("data");
    template_ = folder_.filePath("Skins/UserDengColor_3.userd");
    QDir().mkpath(folder_.filePath("Skins"));
  }
  static void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  static QByteArray Get(const QString& path) {
    QFile file(path);
    // "<missing>" lets a test compare a file's absence as a plain string.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir folder_;
  QString data_;
  QString template_;
};

TEST_F(UserColourFilesTest, TemplateIsCopiedOnceToAllFourFiles) {
  // The path is the prefix followed by "3.userd".
  EXPECT_EQ(TemplateFilePath(folder_.filePath("Skins/UserDengColor_")), template_);
  const char raw[] = "\xef\xbb\xbf[MODENAME]\r\n0=Ember\r\n\0tail after a NUL";
  // sizeof - 1 drops only the terminating NUL, so the leading bytes, the CRLF line ends, the
  // embedded NUL and the tail must all survive the copy unchanged.
  const QByteArray contents(raw, sizeof(raw) - 1);
  Put(template_, contents);
  QDir().mkpath(data_);
  Put(UserColourFilePath(data_, 2), "old");

  // Files 0, 1 and 3 are created, the existing file 2 is kept, and the settings file records that
  // the copy was done.
  EXPECT_TRUE(CreateUserColourFiles(data_, template_));
  for (int n : {0, 1, 3})
    EXPECT_EQ(Get(UserColourFilePath(data_, n)), contents) << n;
  EXPECT_EQ(Get(UserColourFilePath(data_, 2)), "old") << "an existing file is the user's";
  EXPECT_EQ(Get(SettingsFilePath(data_)), "[KEYCOLOR]\nusermodeCheck=1\n");

  // Done once: a later template does not replace the user's files.
  Put(template_, "new");
  Put(UserColourFilePath(data_, 0), "painted");
  // With the flag set, neither the new template nor the user's painted file replaces anything.
  EXPECT_TRUE(CreateUserColourFiles(data_, template_));
  EXPECT_EQ(Get(UserColourFilePath(data_, 0)), "painted");
  EXPECT_EQ(Get(UserColourFilePath(data_, 1)), contents);
}

// Painted colours are never overwritten by the template, whatever state dadu.ini is in.
TEST_F(UserColourFilesTest, PaintedColoursSurviveAnyStateOfTheSettingsFile) {
  Put(template_, "[MODENAME]\n0=Template\n");
  QDir().mkpath(data_);
  ASSERT_TRUE(CreateUserColourFiles(data_, template_));
  Put(UserColourFilePath(data_, 1), "[Mode0]\n5=0,0,255,0\n");
  const QString settings = SettingsFilePath(data_);
  const std::vector<std::pair<const char*, std::function<void()>>> states = {
      {"missing", [&] { QFile::remove(settings); }},
      {"oversized",
       [&] {
         QFile file(settings);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         ASSERT_TRUE(file.resize(platform::kIniFileMaxBytes + 1));
       }},
      {"unreadable (a folder)",
       [&] {
         QFile::remove(settings);
         ASSERT_TRUE(QDir().mkpath(settings));
       }},
  };
  // In each state of the settings file the call returns true and file 1 stays as painted.
  for (const auto& [name, make_state] : states) {
    SCOPED_TRACE(name);
    make_state();
    EXPECT_TRUE(CreateUserColourFiles(data_, template_));
    EXPECT_EQ(Get(UserColourFilePath(data_, 1)), "[Mode0]\n5=0,0,255,0\n");
  }
  // A file the user deleted is the only one made anew.
  QDir(settings).removeRecursively();
  QFile::remove(UserColourFilePath(data_, 0));
  // Only the deleted file 0 is made again from the template, and the flag can be read afterwards.
  EXPECT_TRUE(CreateUserColourFiles(data_, template_));
  EXPECT_EQ(Get(UserColourFilePath(data_, 0)), "[MODENAME]\n0=Template\n");
  EXPECT_EQ(Get(UserColourFilePath(data_, 1)), "[Mode0]\n5=0,0,255,0\n");
  EXPECT_TRUE(ReadSettingsFlag(data_, kFilesCreatedKey));
}

TEST_F(UserColourFilesTest, UnreadableTemplateKeepsTheFilesAndTriesAgainLater) {
  QDir().mkpath(data_);
  Put(UserColourFilePath(data_, 0), "mine");
  // No template means false, no files and no settings flag, so a later call tries again.
  EXPECT_FALSE(CreateUserColourFiles(data_, template_));  // no template
  EXPECT_EQ(Get(UserColourFilePath(data_, 0)), "mine");
  EXPECT_EQ(Get(UserColourFilePath(data_, 1)), "<missing>");
  EXPECT_EQ(Get(SettingsFilePath(data_)), "<missing>");

  // A folder at the template path also gives false.
  QDir().mkpath(template_);  // a folder where the file should be
  EXPECT_FALSE(CreateUserColourFiles(data_, template_));
  EXPECT_EQ(Get(UserColourFilePath(data_, 0)), "mine");
  QDir().rmdir(template_);

  Put(template_, "[MODENAME]\n");
  EXPECT_TRUE(CreateUserColourFiles(data_, template_));
  EXPECT_EQ(Get(UserColourFilePath(data_, 0)), "mine");
  EXPECT_EQ(Get(UserColourFilePath(data_, 1)), "[MODENAME]\n");
}

TEST_F(UserColourFilesTest, NewDataFolderIsSeededFromTheTemplate) {
  Put(template_, "[MODENAME]\n0=Seeded\n");
  // The seeder runs inside EnsureDataFolder and fills all four files, 0 through 3.
  RegisterUserColourSeeder(template_);
  EXPECT_TRUE(platform::EnsureDataFolder(data_));
  // This clears the seeder so it does not stay registered for later tests.
  platform::SetDataFolderSeeder({});
  for (int n = 0; n <= 3; ++n)
    EXPECT_EQ(Get(UserColourFilePath(data_, n)), "[MODENAME]\n0=Seeded\n");
  EXPECT_TRUE(ReadSettingsFlag(data_, kFilesCreatedKey));
}

}  // namespace
}  // namespace tarvik::lighting::testing
