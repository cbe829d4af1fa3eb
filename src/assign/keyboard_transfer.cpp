/*
 * Writes the edit copy to the keyboard and reads the keyboard into a profile file. WriteKeyboard
 * checks the profile, and PlanWrite snapshots the edit copy into the download copy under both
 * locks and builds the macro area and key tables. Send then pushes them in one begin/end transfer
 * group with no lock held. ReadKeyboardToFile reads every key table and the macro area and
 * rebuilds a settings image from them.
 */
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

// What one write sends, built from the download copy so that the transfer needs no lock.
struct WritePlan {
  std::vector<uint8_t> area;
  std::vector<KeyTableBytes> tables;
  // numbers[i] is the table number that tables[i] is written to.
  std::vector<int> numbers;  // the key table number of each table
  bool names_dropped = false;
};

// A new download copy: the edit copy's bytes, its texts packed and its header stamped for
// the macros and texts as they stand. The caller holds the download copy's lock.
void TakeDownloadCopy(const SettingsData& source, SettingsData& copy) {
  // The copies come first because PackTexts rewrites record values in the copy's image, which
  // leaves the edit copy untouched.
  copy.image = source.image;
  copy.macros = source.macros;
  copy.texts = source.texts;
  const std::vector<uint8_t> area = PackTexts(copy.texts, copy.image);
  profiles::StampHeader(copy.image, static_cast<uint16_t>(copy.macros.size()),
                        static_cast<uint32_t>(area.size()), 0);
}

// Takes the download copy and builds the macro area and the key tables from it; nullopt when
// the macros do not fit the keyboard.
std::optional<WritePlan> PlanWrite(EditCopy& edit, DownloadCopy& download,
                                   const KeyboardTarget& keyboard, int profile) {
  // The edit lock is always taken before the download lock; other code that takes both must keep
  // this order to avoid deadlock.
  std::lock_guard edit_lock(edit.mutex());
  std::lock_guard download_lock(download.mutex());
  SettingsData& copy = download.data();
  TakeDownloadCopy(edit.data(), copy);

  const macros::MacroAreaFit fit = macros::FitMacroArea(copy.macros, keyboard.macro_capacity);
  // By the time this fails, the download copy has already been replaced.
  if (!fit.fits) return std::nullopt;
  WritePlan plan;
  // When the macros fit only without their names, the area is built without them and the caller is
  // told.
  plan.names_dropped = !fit.with_names;
  plan.area = macros::BuildMacroArea(copy.macros, fit.with_names);
  for (int p = 0; p < device::kKeyTables; ++p) {
    if (profile != kAllProfiles && p != profile) continue;
    plan.tables.push_back(EncodeKeyTable(p, copy.image, keyboard.layout, copy.macros));
    plan.numbers.push_back(p);
  }
  return plan;
}

WriteResult CommandFailed(device::Command command, int result) {
  return {WriteResult::Failure::kCommand, command, result, false};
}

// Sends the plan as one group; the first failing command ends it.
WriteResult Send(const WritePlan& plan, device::KeyboardCommands& commands,
                 const TransferProgress& progress) {
  if (const int begun = commands.BeginTransfer(); begun != device::kOk) {
    return CommandFailed(device::Command::kBeginTransfer, begun);
  }
  // Progress counts bytes: a 1000-byte area and one table give 1000 + 378 = 1378.
  const std::size_t total = plan.area.size() + plan.tables.size() * kLayoutBytes;
  std::size_t done = 0;
  // During the macro area write, done is still 0, so the area's own count is reported unchanged;
  // the piece total is ignored.
  const auto report = [&](std::size_t piece_done, std::size_t) {
    if (progress) progress(done + piece_done, total);
  };
  WriteResult result;
  if (const int written = commands.WriteMacroArea(plan.area, report); written != device::kOk) {
    result = CommandFailed(device::Command::kWriteMacroArea, written);
  }
  // done advances even after a failed area write; the loop then does not run, because result.ok()
  // is false.
  done += plan.area.size();
  for (std::size_t i = 0; result.ok() && i < plan.tables.size(); ++i) {
    const int written = commands.WriteKeyTable(plan.tables[i], plan.numbers[i]);
    if (written != device::kOk) result = CommandFailed(device::Command::kWriteKeyTable, written);
    done += kLayoutBytes;
    if (progress) progress(done, total);
  }
  // The group is closed even after a failure, so the keyboard does not wait in it.
  const int ended = commands.EndTransfer();
  // An earlier failure keeps its own report; the end command's result counts only when every
  // command before it succeeded.
  if (result.ok() && ended != device::kOk)
    result = CommandFailed(device::Command::kEndTransfer, ended);
  return result;
}

const char* CommandName(device::Command command) {
  switch (command) {
    case device::Command::kBeginTransfer:
      return "opening the write";
    case device::Command::kWriteMacroArea:
      return "writing the macro area";
    case device::Command::kWriteKeyTable:
      return "writing a key table";
    case device::Command::kEndTransfer:
      return "closing the write";
    default:
      return "a command";
  }
}

}  // namespace

std::string WriteResult::Describe() const {
  switch (failure) {
    case Failure::kNone:
      return names_dropped ? "written (macro names left out: the keyboard's memory is too small)"
                           : "written";
    case Failure::kNoProfile:
      return "the keyboard's on-board profile is unknown; nothing was written";
    case Failure::kMacrosTooLong:
      return "the macros do not fit the keyboard's macro memory; nothing was written";
    case Failure::kCommand:
      return std::string(CommandName(command)) +
             " failed: " + device::DescribeResult(device_result);
  }
  return "unknown result";
}

WriteResult WriteKeyboard(EditCopy& edit, DownloadCopy& download, const KeyboardTarget& keyboard,
                          int profile, platform::Prompter& prompter,
                          const TransferProgress& progress) {
  // A profile that is neither kAllProfiles nor 0 to kKeyTables-1 is rejected before anything,
  // including the download copy, is touched.
  if (profile != kAllProfiles && (profile < 0 || profile >= device::kKeyTables)) {
    return {WriteResult::Failure::kNoProfile};
  }
  const std::optional<WritePlan> plan = PlanWrite(edit, download, keyboard, profile);
  if (!plan) {
    // The plan fails only when the macros do not fit, so the message names that cause.
    prompter.ShowMessage(text::Text("EXTRA_MACRO_TOO_LONG"));
    return {WriteResult::Failure::kMacrosTooLong};
  }
  WriteResult result = Send(*plan, keyboard.commands, progress);
  // names_dropped is carried even on failure, but the tight-space message appears only after a
  // successful write.
  result.names_dropped = plan->names_dropped;
  if (result.ok() && plan->names_dropped) {
    prompter.ShowMessage(text::Text("EXTRA_PROFILE_SPACE_TIGHT"));
  }
  return result;
}

bool ReadKeyboardToFile(const QString& path, const KeyboardTarget& keyboard) {
  device::KeyboardCommands& commands = keyboard.commands;
  // Every table is read before the macro area; any failed read returns false and no file is
  // written.
  std::array<KeyTableBytes, device::kKeyTables> tables{};
  for (int t = 0; t < device::kKeyTables; ++t) {
    if (commands.ReadKeyTable(tables[t], t) != device::kOk) return false;
  }
  // The first read takes only a header's worth, to check the magic and learn the area's length.
  std::vector<uint8_t> area(macros::kMacroAreaHeaderSize);
  if (commands.ReadMacroArea(area) != device::kOk) return false;
  macros::MacroList list;
  // Without the magic the area counts as empty, and the list stays empty.
  if (platform::GetU16(area.data()) == macros::kMacroAreaMagic) {
    // Bytes 2 and 3 give the area's length; a length below the header size keeps the header size.
    // For example, 0x0400 grows the buffer to 1024 bytes for the second read.
    area.resize(std::max<std::size_t>(platform::GetU16(area.data() + 2), area.size()));
    if (commands.ReadMacroArea(area) != device::kOk) return false;
    list = macros::DecodeMacroArea(area);
  }

  SettingsImage image;
  // The text area size is 0, which matches the empty text data passed when the file is written.
  profiles::StampHeader(image, static_cast<uint16_t>(list.size()), 0, 0);
  profiles::WriteImageDescriptor(image);
  for (int t = 0; t < device::kKeyTables; ++t)
    DecodeKeyTable(tables[t], keyboard.layout, t, image);
  // No key table is read into block 3, so it gets its fresh contents.
  image.InitialiseBlock(3);
  return profiles::WriteProfileFileBytes(path, image, list, {});
}

}  // namespace tarvik::assign
