// The user effect's operations of LightingEngine: colour maps, base-colour flags and user modes.
#include <algorithm>

#include "device/device_result.h"
#include "lighting/lighting_engine.h"
#include "platform/paths.h"

namespace tarvik::lighting {
namespace {

using platform::IniDocument;

constexpr int kSlotsPerWrite = 18;  // 54 bytes
constexpr int kMapWrites = kColourSlots / kSlotsPerWrite;
constexpr char16_t kPresentModeSection[] = u"PRESENTMODE";
constexpr char16_t kModeKey[] = u"mode";
constexpr char16_t kModeNameSection[] = u"MODENAME";

int FirstFailure(int so_far, int next) {
  return so_far != device::kOk ? so_far : next;
}

}  // namespace

// Gives the user colour file of the current profile: `profile_` is passed as the file number to
// UserColourFilePath.
QString LightingEngine::CurrentFile() const {
  return UserColourFilePath(files_.data_folder, profile_);
}

// Makes sure the data folder exists first, since EditIniFile creates a missing file only inside an
// existing folder. Gives kFileNotSaved when the folder cannot be made, or when EditIniFile saved
// nothing, which includes an edit that returned false.
int LightingEngine::EditUserFile(const std::function<bool(IniDocument&)>& edit) {
  if (!platform::EnsureDataFolder(files_.data_folder)) return kFileNotSaved;
  return EditIniFile(CurrentFile(), edit) ? device::kOk : kFileNotSaved;
}

// Changes memory only: the key's three RGB bytes go into the profile's map at its slot, and its
// follows-base flag becomes 1 or 0. The map is indexed by slot, the flags by key number. Nothing
// is sent or saved here.
void LightingEngine::SetKeyColour(int k, const KeyColour& key) {
  const std::size_t p = Checked(profile_);
  const std::array<uint8_t, 3> rgb = RgbOf(key.colour);
  std::copy(rgb.begin(), rgb.end(), maps_[p].begin() + SlotOfKey(k) * 3);
  flags_[p][static_cast<std::size_t>(k)] = key.follows_base ? 1 : 0;
}

// Reads the file's current user mode, that mode's settings and every paintable key's colour into
// memory. Nothing is sent to the device until SendMap.
void LightingEngine::LoadUserMode(const IniDocument& file) {
  user_.mode = CurrentUserModeOf(file);
  user_.settings = SettingsOf(file, user_.mode);
  for (int k = 0; k < kPaintableKeys; ++k) {
    SetKeyColour(k, KeyColourOf(file, user_.mode, SlotOfKey(k)));
  }
}

void LightingEngine::LoadCurrentUserMode() {
  LoadUserMode(IniDocument::Load(CurrentFile()));
}

// Sends the profile's map in kMapWrites writes of 18 slots, 54 bytes each. For example the second
// write starts at slot 18, which is byte 54. A failed write does not stop the later ones, and the
// first failure is returned.
int LightingEngine::SendMap() {
  const ColourMap& map = maps_[Checked(profile_)];
  return Group([&] {
    int result = device::kOk;
    for (int i = 0; i < kMapWrites; ++i) {
      const int slot = i * kSlotsPerWrite;
      result = FirstFailure(
          result, commands_.WriteColours(profile_, slot,
                                         std::span(map).subspan(static_cast<std::size_t>(slot) * 3,
                                                                kSlotsPerWrite * 3)));
    }
    return result;
  });
}

// Reloads from the file first, so the device gets what the file holds rather than the map in
// memory.
int LightingEngine::SendUserColourMap() {
  LoadCurrentUserMode();
  return SendMap();
}

// Without the user effect there is nothing to load, so kOk is returned. The file is parsed once
// and used for both the mode names and the colours.
int LightingEngine::LoadUserModes() {
  if (!HasUserEffect()) return device::kOk;
  const IniDocument file = IniDocument::Load(CurrentFile());
  names_ = UserModeNamesOf(file);
  view_.ShowUserModeNames(names_);
  LoadUserMode(file);
  return SendMap();
}

// Only allowed in the user effect and on a paintable key. Tool 0 paints the paint colour and stops
// the key following the base colour; tool 1 paints the base colour and makes the key follow it.
// The order is view, device, memory, then file. A device failure is reported ahead of a file
// failure.
int LightingEngine::PaintKey(int control_id) {
  if (working_.effect != kUserEffect) return kNotAllowed;
  const int k = PaintableKeyOfControl(control_id);
  if (k < 0) return kNotAllowed;
  const KeyColour key = user_.settings.tool == 0 ? KeyColour{user_.settings.paint, false}
                                                 : KeyColour{user_.settings.base, true};
  const int slot = SlotOfKey(k);
  view_.TintKey(control_id, key.colour);
  const std::array<uint8_t, 3> rgb = RgbOf(key.colour);
  int result = Group([&] { return commands_.WriteColours(profile_, slot, rgb); });
  SetKeyColour(k, key);
  return FirstFailure(result, EditUserFile([&](IniDocument& file) {
                        return file.SetValue(ModeSection(user_.mode), QString::number(slot),
                                             KeyColourText(key));
                      }));
}

int LightingEngine::SetPaintColour(Colour colour) {
  user_.settings.paint = colour;
  return EditUserFile(
      [&](IniDocument& file) { return SetSettings(file, user_.mode, user_.settings); });
}

int LightingEngine::SetTool(int tool) {
  if (tool != 0 && tool != 1) return kNotAllowed;
  user_.settings.tool = tool;
  return EditUserFile(
      [&](IniDocument& file) { return SetSettings(file, user_.mode, user_.settings); });
}

// An unchanged colour returns kOk at once, with nothing saved or sent. The followers are the keys
// whose flag is 1; each of them takes the new colour in memory, in the view and in the file, and
// then the whole map is resent.
int LightingEngine::SetBaseColour(Colour colour) {
  if (colour == user_.settings.base) return device::kOk;
  user_.settings.base = colour;
  const std::size_t p = Checked(profile_);
  const KeyColour key{colour, true};
  std::vector<int> followers;
  for (int k = 0; k < kPaintableKeys; ++k) {
    if (flags_[p][static_cast<std::size_t>(k)] == 1) followers.push_back(k);
  }
  for (const int k : followers) {
    SetKeyColour(k, key);
    view_.TintKey(ControlIdOfKey(k), colour);
  }
  // A failed SetValue returns false, so EditIniFile writes nothing rather than only some of the
  // keys.
  const int saved = EditUserFile([&](IniDocument& file) {
    if (!SetSettings(file, user_.mode, user_.settings)) return false;
    const QString section = ModeSection(user_.mode);
    const QString text = KeyColourText(key);
    for (const int k : followers) {
      if (!file.SetValue(section, QString::number(SlotOfKey(k)), text)) return false;
    }
    return true;
  });
  // SendMap runs whether or not saving succeeded.
  return FirstFailure(saved, SendMap());
}

int LightingEngine::SelectUserMode(int mode) {
  // Only modes 0..kUserModes-1 are accepted.
  if (mode < 0 || mode >= kUserModes) return kNotAllowed;
  user_.mode = mode;
  const int saved = EditUserFile([&](IniDocument& file) {
    return file.SetValue(kPresentModeSection, kModeKey, QString::number(mode));
  });
  // SendUserColourMap reads the mode back from the file into `user_.mode`. If saving failed, it is
  // the mode the file already held that gets loaded.
  const int sent = SendUserColourMap();
  view_.ShowUserEffect(user_);
  TintKeysFromMap();
  return FirstFailure(saved, sent);
}

// The name changes in memory and in the view before the save, and they keep it even when the save
// fails.
int LightingEngine::RenameUserMode(const QString& name) {
  names_[static_cast<std::size_t>(user_.mode)] = name;
  view_.ReplaceUserModeName(user_.mode, name);
  return EditUserFile([&](IniDocument& file) {
    return file.SetValue(kModeNameSection, QString::number(user_.mode), name);
  });
}

int LightingEngine::RestoreUserColours() {
  if (!HasUserEffect()) return device::kOk;
  // The copy needs the data folder to exist.
  if (!platform::EnsureDataFolder(files_.data_folder)) return kFileNotSaved;
  // When file 3 cannot be read, the profile's file keeps its contents.
  const int copied =
      CopyUserFile(UserColourFilePath(files_.data_folder, kPristineFile), CurrentFile())
          ? device::kOk
          : kNoDefaultColours;
  // Reloads names, mode and colours from the profile's file and resends the map, whether or not
  // the copy succeeded.
  const int loaded = LoadUserModes();
  view_.ShowUserEffect(user_);
  return FirstFailure(copied, loaded);
}

// Tints from the map bytes as they stand in memory. Every G button shows the colour of the single
// kGButtonSlot.
void LightingEngine::TintKeysFromMap() {
  const ColourMap& map = maps_[Checked(profile_)];
  const auto colour_at = [&map](int slot) {
    const std::size_t at = static_cast<std::size_t>(slot) * 3;
    return MakeColour(map[at], map[at + 1], map[at + 2]);
  };
  for (int k = 0; k < kPaintableKeys; ++k) {
    view_.TintKey(ControlIdOfKey(k), colour_at(SlotOfKey(k)));
  }
  for (const int id : keys::kGButtonControlIds) {
    view_.TintKey(id, colour_at(kGButtonSlot));
  }
}

}  // namespace tarvik::lighting
