// The lighting state of the main window and its operations: the three lighting blocks, the
// working values of the current profile, the effect chooser, and for the user effect (20) the
// colour maps, base-colour flags and user modes kept in the user colour files.
//
// Every write goes out as one group: BeginTransfer, the writes, EndTransfer. The keyboard's
// answers never stop an operation (the working values, the maps and the files change all the
// same, so the panel follows the user's action), but each write operation returns
// device::kOk when every frame was taken and otherwise the first failing result, so that a
// caller such as the command-line tool can tell the user. An operation with nothing to do
// returns kOk; a user file that cannot be written gives kFileNotSaved.
//
// Not thread-safe: the program calls it from the user-interface thread only.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "device/device_result.h"
#include "device/keyboard_commands.h"
#include "lighting/colour_slots.h"
#include "lighting/effect_list.h"
#include "lighting/lighting_block.h"
#include "lighting/lighting_panel_view.h"
#include "lighting/user_colour_files.h"

namespace tarvik::lighting {

// Results of the lighting operations beside the device link's own (device::DeviceResult); each
// has a value of its own, so a caller can always tell which it got.
inline constexpr int kFileNotSaved = -300;      // a user file could not be written
inline constexpr int kNoDefaultColours = -301;  // user colour file 3 cannot be read
inline constexpr int kNotAllowed = -302;        // bad argument or not possible now; nothing changed

struct LightingFiles {
  QString data_folder;     // dadu.ini and the user colour files
  QString main_skin_file;  // effect names (Skins/Main.ini)
  int language = 0;        // 1 reads the names of section Mode1, anything else Mode
};

using ColourMap = std::array<uint8_t, kColourMapBytes>;

class LightingEngine {
 public:
  LightingEngine(device::KeyboardCommands& commands, LightingFiles files, LightingPanelView& view);

  // The main window's current profile, 0..2, which the blocks, maps and files are chosen by.
  // Other values are ignored. The caller reads the lighting state again afterwards.
  void SetCurrentProfile(int profile);
  int current_profile() const { return profile_; }

  // --- Lighting blocks ---

  // Reads the effect list and all three blocks; the working values come from the current
  // profile's block. device::kOk when everything was read, else the first failing result:
  // when the configuration block cannot be read the chooser stays empty and blocks and working
  // values keep what they held; a failed block read leaves the receive buffer as it was (zeros
  // for profile 0, the block before it for the others), so its block must not be shown as the
  // keyboard's.
  [[nodiscard]] int ReadLightingState();
  // The variant run when the keyboard is attached: with the user effect in the effect list, it
  // also reloads the user modes and sends the user colour map before reading the blocks.
  [[nodiscard]] int ReadLightingStateOnAttach();

  // Selects row `index` of the effect chooser and marks the preview for reset. Effects the
  // program has no behaviour for are listed but select nothing: kNotAllowed, nothing written.
  // For the user effect the panel then tints the keys (TintKeysFromMap).
  [[nodiscard]] int SelectEffect(int index);
  [[nodiscard]] int SetBrightness(int position);  // slider 0..4
  [[nodiscard]] int SetSpeed(int position);       // slider 0..4; the stored value is 4 - position
  [[nodiscard]] int SetDirection(int direction);  // kDirectionFirst or kDirectionSecond
  // Either colour group: both share the block's colour and random-colour flag.
  [[nodiscard]] int SetEffectColour(Colour colour);
  [[nodiscard]] int ToggleRandomColour();
  [[nodiscard]] int SetFourColour(int choice);  // 0..3
  [[nodiscard]] int SetReportRate(int choice);  // 0..3
  // Selects effect 1, restores the user colours (with the user effect in the list) and writes
  // bytes 0..34 of the default block. The working values then follow the written block.
  [[nodiscard]] int RestoreLightingDefaults();
  int ChooserIndexOfEffect(int effect) const { return ChooserIndexOf(chooser_, effect); }

  // Writes the lighting-mode flag to dadu.ini and keeps it as a working value.
  [[nodiscard]] bool SetLightingMode(bool on);

  // --- User colours ---

  // Shows the ten user-mode names of the current profile's file, then sends the user colour
  // map. Does nothing without the user effect in the effect list.
  [[nodiscard]] int LoadUserModes();
  // Loads the current user mode of the current profile's file (working values, map, flags)
  // and sends the map in seven writes of 18 slots.
  [[nodiscard]] int SendUserColourMap();
  // Loads the current user mode like SendUserColourMap without sending anything.
  void LoadCurrentUserMode();
  // Paints a key button or the Fn button while the working effect is the user effect.
  [[nodiscard]] int PaintKey(int control_id);
  [[nodiscard]] int SetPaintColour(Colour colour);
  [[nodiscard]] int SetBaseColour(Colour colour);
  [[nodiscard]] int SetTool(int tool);         // 0 or 1
  [[nodiscard]] int SelectUserMode(int mode);  // 0..9
  [[nodiscard]] int RenameUserMode(const QString& name);
  // Copies user colour file 3 over the current profile's file and loads the user modes again;
  // without file 3 the profile's file keeps its contents (kNoDefaultColours). Does nothing
  // without the user effect in the effect list.
  [[nodiscard]] int RestoreUserColours();
  // Tints every key picture with its colour from the current profile's map.
  void TintKeysFromMap();

  // --- State ---
  const EffectList& effect_list() const { return effect_list_; }
  const std::vector<EffectItem>& chooser() const { return chooser_; }
  const std::array<LightingBlock, kProfiles>& blocks() const { return blocks_; }
  const WorkingValues& working() const { return working_; }
  const ColourMap& colour_map(int profile) const { return maps_[Checked(profile)]; }
  // 1 when paintable key k (ButtonIndex, or kFnKey) follows the base colour in the profile.
  uint8_t base_flag(int profile, int k) const {
    return flags_[Checked(profile)][static_cast<std::size_t>(k)];
  }
  const UserEffectValues& user_effect() const { return user_; }
  const std::array<QString, kUserModes>& user_mode_names() const { return names_; }
  const LightingFiles& files() const { return files_; }

 private:
  static std::size_t Checked(int profile) {
    return static_cast<std::size_t>(profile >= 0 && profile < kProfiles ? profile : 0);
  }
  QString CurrentFile() const;
  bool HasUserEffect() const { return Contains(effect_list_, kUserEffect); }
  [[nodiscard]] int ReadBlocks(bool on_attach);
  // One group: BeginTransfer, the writes, EndTransfer; the first failing result or kOk.
  [[nodiscard]] int Group(const std::function<int()>& writes);
  // Writes bytes at an offset of the current profile's block and keeps the copy in step.
  [[nodiscard]] int WriteBlock(uint16_t offset, std::span<const uint8_t> bytes);
  void LoadUserMode(const platform::IniDocument& file);
  [[nodiscard]] int SendMap();
  void SetKeyColour(int k, const KeyColour& key);
  // The user file of the current profile, edited and saved; kOk or kFileNotSaved.
  [[nodiscard]] int EditUserFile(const std::function<bool(platform::IniDocument&)>& edit);

  device::KeyboardCommands& commands_;
  LightingFiles files_;
  LightingPanelView& view_;
  int profile_ = 0;

  EffectList effect_list_{};
  std::vector<EffectItem> chooser_;
  std::array<LightingBlock, kProfiles> blocks_{};
  WorkingValues working_;

  std::array<ColourMap, kProfiles> maps_{};
  std::array<std::array<uint8_t, kPaintableKeys>, kProfiles> flags_{};
  UserEffectValues user_;
  std::array<QString, kUserModes> names_;
};

}  // namespace tarvik::lighting
