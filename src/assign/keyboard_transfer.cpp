#include "assign/keyboard_transfer.h"

#include "assign/key_table_codec.h"
#include "device/device_result.h"
#include "macros/macro_area.h"
#include "platform/little_endian.h"
#include "profiles/profile_file.h"
#include "profiles/profile_header.h"
#include "text/language_texts.h"

namespace tarvik::assign {
namespace {

// A new download copy: the edit copy's bytes, its header stamped for the macros and texts
// as they stand, and its texts packed.
void TakeDownloadCopy(EditCopy& edit, DownloadCopy& download) {
  SettingsData& source = edit.data();
  std::lock_guard lock(download.mutex());
  SettingsData& copy = download.data();
  copy.image = source.image;
  copy.macros = source.macros;
  copy.texts = source.texts;
  profiles::StampHeader(copy.image, static_cast<uint16_t>(copy.macros.size()), copy.texts.total(),
                        0);
  PackTexts(copy.texts, copy.image, copy.texts.total());
}

}  // namespace

bool WriteKeyboard(EditCopy& edit, DownloadCopy& download, const KeyboardTarget& keyboard,
                   int profile, platform::Prompter& prompter, const TransferProgress& progress) {
  if (profile != kAllProfiles && (profile < 0 || profile >= device::kKeyTables)) return false;
  std::lock_guard edit_lock(edit.mutex());
  TakeDownloadCopy(edit, download);

  std::vector<uint8_t> area;
  std::vector<KeyTableBytes> tables;
  std::vector<int> numbers;
  bool names_dropped = false;
  {
    std::lock_guard lock(download.mutex());
    const SettingsData& copy = download.data();
    const macros::MacroAreaSizes sizes = macros::MacroAreaSizesOf(copy.macros);
    if (sizes.without_names > keyboard.macro_capacity) {
      prompter.ShowMessage(text::Text("EXTRA_MACRO_TOO_LONG"));
      return false;
    }
    names_dropped = sizes.with_names > keyboard.macro_capacity;
    area = macros::BuildMacroArea(copy.macros, !names_dropped);
    // More macros or bytes than any macro area can hold: nothing is sent.
    if (area.empty()) {
      prompter.ShowMessage(text::Text("EXTRA_MACRO_TOO_LONG"));
      return false;
    }
    for (int p = 0; p < device::kKeyTables; ++p) {
      if (profile != kAllProfiles && p != profile) continue;
      tables.push_back(EncodeKeyTable(p, copy.image, keyboard.layout, copy.macros));
      numbers.push_back(p);
    }
  }

  const std::size_t total = area.size() + tables.size() * kLayoutBytes;
  std::size_t done = 0;
  const auto report = [&](std::size_t piece_done, std::size_t) {
    if (progress) progress(done + piece_done, total);
  };
  device::KeyboardCommands& commands = keyboard.commands;
  commands.BeginTransfer();
  commands.WriteMacroArea(area, report);
  done += area.size();
  int result = device::kOk;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    result = commands.WriteKeyTable(tables[i], numbers[i]);
    done += kLayoutBytes;
    if (progress) progress(done, total);
  }
  commands.EndTransfer();
  if (names_dropped) prompter.ShowMessage(text::Text("EXTRA_PROFILE_SPACE_TIGHT"));
  return result == device::kOk;
}

bool ReadKeyboardToFile(const QString& path, const KeyboardTarget& keyboard) {
  device::KeyboardCommands& commands = keyboard.commands;
  std::array<KeyTableBytes, device::kKeyTables> tables{};
  for (int t = 0; t < device::kKeyTables; ++t) {
    if (commands.ReadKeyTable(tables[t], t) != device::kOk) return false;
  }
  std::vector<uint8_t> area(macros::kMacroAreaHeaderSize);
  if (commands.ReadMacroArea(area) != device::kOk) return false;
  macros::MacroList list;
  if (platform::GetU16(area.data()) == macros::kMacroAreaMagic) {
    area.resize(std::max<std::size_t>(platform::GetU16(area.data() + 2), area.size()));
    if (commands.ReadMacroArea(area) != device::kOk) return false;
    list = macros::DecodeMacroArea(area);
  }

  SettingsImage image;
  profiles::StampHeader(image, static_cast<uint16_t>(list.size()), 0, 0);
  profiles::WriteImageDescriptor(image);
  for (int t = 0; t < device::kKeyTables; ++t)
    DecodeKeyTable(tables[t], keyboard.layout, t, image);
  image.InitialiseBlock(3);
  return profiles::WriteProfileFileBytes(path, image, list, {});
}

}  // namespace tarvik::assign
