/*
 * Carries out the lighting-block operations that the panel and other callers ask for, keeping a
 * local copy of all three blocks in step with the keyboard. ReadBlocks builds the effect list and
 * chooser from the configuration block, then reads every profile's block inside one transfer
 * group. Each setter checks its argument, updates the working value, sends only the changed bytes
 * through WriteBlock inside Group, and then asks the view to show the working values. Group and
 * FirstFailure make sure that the earliest failing result is the one returned, whatever happens
 * later in the group.
 */
#include "lighting/lighting_engine.h"

#include <algorithm>
#include <utility>

#include "device/device_result.h"
#include "platform/paths.h"

namespace tarvik::lighting {
namespace {

// Keeps the earliest failure: FirstFailure(kOk, -5) gives -5 and FirstFailure(-5, kOk) gives -5. A
// later result only counts while everything before it was kOk.
int FirstFailure(int so_far, int next) {
  return so_far != device::kOk ? so_far : next;
}

// Accepts the five slider steps 0..4; anything else is refused before any state changes.
bool IsSliderPosition(int position) {
  return position >= 0 && position <= kSliderMax;
}

bool IsChoice(int choice) {
  return choice >= 0 && choice <= kLastChoice;
}

}  // namespace

LightingEngine::LightingEngine(device::KeyboardCommands& commands, LightingFiles files,
                               LightingPanelView& view)
    : commands_(commands), files_(std::move(files)), view_(view) {
  // Every user-mode name reads "0" until the user colour files have been loaded.
  names_.fill(QStringLiteral("0"));
}

void LightingEngine::SetCurrentProfile(int profile) {
  // An out-of-range profile leaves profile_ as it was, so the block address written afterwards
  // always uses a profile from 0 to 2.
  if (profile >= 0 && profile < kProfiles) profile_ = profile;
}

// A failed BeginTransfer does not stop the writes, and EndTransfer always runs. The result is the
// first failure in the order begin, writes, end.
int LightingEngine::Group(const std::function<int()>& writes) {
  int result = commands_.BeginTransfer();
  result = FirstFailure(result, writes());
  return FirstFailure(result, commands_.EndTransfer());
}

int LightingEngine::WriteBlock(uint16_t offset, std::span<const uint8_t> bytes) {
  LightingBlock& block = blocks_[Checked(profile_)];
  // Only the local copy is clamped to the block: offset 35 with 10 bytes copies 7 (42 − 35), and
  // an offset of 42 or more copies nothing. The keyboard is sent the whole span.
  const std::size_t n =
      std::min(bytes.size(), kBlockSize - std::min<std::size_t>(offset, kBlockSize));
  std::copy_n(bytes.begin(), n, block.begin() + offset);
  // The address is profile × 42 + offset; for example, the brightness byte of profile 2 is 2 × 42
  // + 1 = 85.
  return commands_.WriteParams(BlockAddress(profile_, offset), bytes);
}

int LightingEngine::ReadLightingState() {
  return ReadBlocks(false);
}

int LightingEngine::ReadLightingStateOnAttach() {
  return ReadBlocks(true);
}

int LightingEngine::ReadBlocks(bool on_attach) {
  // The chooser is emptied and shown before the configuration read. A failed read returns straight
  // away and skips everything below, including the second ShowEffects.
  effect_list_.fill(0);
  chooser_.clear();
  view_.ShowEffects(chooser_);

  profiles::ConfigBlock config{};
  if (const int read = commands_.ReadConfigBlock(config); read != device::kOk) return read;
  effect_list_ = EffectListOf(config);
  chooser_ = ChooserItemsOf(effect_list_, files_.main_skin_file, files_.language);

  const int result = Group([&] {
    // User modes are loaded only on attach, and only with the user effect listed. They go inside
    // the same group, before the block reads.
    int read = on_attach && HasUserEffect() ? LoadUserModes() : device::kOk;
    // One receive buffer for the three reads: a read that fails leaves it as it was.
    std::array<uint8_t, device::kMaxPayload> buffer{};
    for (int p = 0; p < kProfiles; ++p) {
      // Each read asks for 56 bytes at p × 42. The copy below takes the first 42 bytes whatever
      // the read returned.
      read = FirstFailure(read, commands_.ReadParams(BlockAddress(p, 0), kBlockReadLength, buffer));
      std::copy_n(buffer.begin(), kBlockSize, blocks_[static_cast<std::size_t>(p)].begin());
    }
    return read;
  });

  // The old working values are passed in so fields the block cannot supply are kept. The
  // lighting-mode flag is then taken from dadu.ini.
  working_ = WorkingValuesOf(blocks_[Checked(profile_)], working_);
  working_.lighting_mode = ReadSettingsFlag(files_.data_folder, kLightingModeKey);
  view_.ShowEffects(chooser_);
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::SelectEffect(int index) {
  // An out-of-range row returns before any write or state change.
  if (index < 0 || static_cast<std::size_t>(index) >= chooser_.size()) return kNotAllowed;
  const int effect = chooser_[static_cast<std::size_t>(index)].effect;
  const EffectUses uses = UsesOf(effect);
  if (!uses.known) return kNotAllowed;
  const int result = Group([&] {
    const uint8_t effect_byte = static_cast<uint8_t>(effect);
    int written = WriteBlock(kEffectByte, {&effect_byte, 1});
    // Only main-colour effects rewrite the random byte, so the new effect follows the random flag
    // the panel already shows.
    if (uses.colour == ColourGroup::kMain) {
      const uint8_t random = working_.random_colour ? 1 : 0;
      written = FirstFailure(written, WriteBlock(kRandomByte, {&random, 1}));
    }
    return written;
  });
  // The working effect and the preview reset follow the user's choice even when the keyboard
  // refused a write.
  working_.effect = effect;
  view_.ResetPreview();
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::SetBrightness(int position) {
  if (!IsSliderPosition(position)) return kNotAllowed;
  // An unchanged position returns kOk without opening a transfer. The brightness byte stores the
  // slider position as it is.
  if (position == working_.brightness) return device::kOk;
  working_.brightness = position;
  const uint8_t value = static_cast<uint8_t>(position);
  const int result = Group([&] { return WriteBlock(kBrightnessByte, {&value, 1}); });
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::SetSpeed(int position) {
  if (!IsSliderPosition(position)) return kNotAllowed;
  // The slider is inverted: position 1 stores 3, and position 4 stores 0.
  const int speed = kSliderMax - position;
  if (speed == working_.speed) return device::kOk;
  working_.speed = speed;
  const uint8_t value = static_cast<uint8_t>(speed);
  const int result = Group([&] { return WriteBlock(kSpeedByte, {&value, 1}); });
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::SetDirection(int direction) {
  // Only 255 and 0 are accepted. There is no check for an unchanged direction, so choosing the
  // same one again writes it again.
  if (direction != kDirectionFirst && direction != kDirectionSecond) return kNotAllowed;
  working_.direction = direction;
  const uint8_t value = static_cast<uint8_t>(direction);
  const int result = Group([&] { return WriteBlock(kDirectionByte, {&value, 1}); });
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::SetEffectColour(Colour colour) {
  // Choosing a colour turns random colours off, in the working values here and in the block below.
  working_.random_colour = false;
  working_.colour = colour;
  const uint8_t random = 0;
  const std::array<uint8_t, 3> rgb = RgbOf(colour);
  const int result = Group([&] {
    // Two writes in this order: random colours off, then the colour.
    const int cleared = WriteBlock(kRandomByte, {&random, 1});
    return FirstFailure(cleared, WriteBlock(kColourBytes, rgb));
  });
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::ToggleRandomColour() {
  // Flips the flag with no check, and writes the new value.
  working_.random_colour = !working_.random_colour;
  const uint8_t value = working_.random_colour ? 1 : 0;
  const int result = Group([&] { return WriteBlock(kRandomByte, {&value, 1}); });
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::SetFourColour(int choice) {
  if (!IsChoice(choice)) return kNotAllowed;
  working_.four_colour = choice;
  const uint8_t value = static_cast<uint8_t>(choice);
  const int result = Group([&] { return WriteBlock(kFourColourByte, {&value, 1}); });
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::SetReportRate(int choice) {
  if (!IsChoice(choice)) return kNotAllowed;
  working_.report_rate = choice;
  const uint8_t value = static_cast<uint8_t>(choice);
  const int result = Group([&] { return WriteBlock(kReportRateByte, {&value, 1}); });
  view_.ShowWorkingValues(working_);
  return result;
}

int LightingEngine::RestoreLightingDefaults() {
  int result = device::kOk;
  // Effect 1 is selected only when it is in the chooser; otherwise the result stays kOk for this
  // step.
  const int first = ChooserIndexOfEffect(1);
  if (first >= 0) result = SelectEffect(first);
  working_.colour = kRed;
  working_.random_colour = true;
  if (HasUserEffect()) result = FirstFailure(result, RestoreUserColours());
  // The 35 default bytes start at offset 0, so bytes 0..34 change in both the keyboard and the
  // local copy. That copy is what the working values are rebuilt from.
  result = FirstFailure(result, Group([&] { return WriteBlock(kEffectByte, kDefaultBlock); }));
  // The panel then shows what the keyboard holds now.
  working_ = WorkingValuesOf(blocks_[Checked(profile_)], working_);
  view_.ShowWorkingValues(working_);
  return result;
}

bool LightingEngine::SetLightingMode(bool on) {
  // The working flag changes even when saving fails. The && means nothing is written when the data
  // folder cannot be made, and false is returned.
  working_.lighting_mode = on;
  return platform::EnsureDataFolder(files_.data_folder) &&
         WriteSettingsFlag(files_.data_folder, kLightingModeKey, on);
}

}  // namespace tarvik::lighting
