/*
 * Reads, checks, builds and writes profile files. Reading goes through ReadWholeFile, which
 * refuses missing, non-regular, oversized or too-short files before loading the whole file into
 * memory. CheckProfileBytes then checks the header, the length and every text offset, and
 * LoadProfileBytes parses a file only after that check has passed. Writing goes through
 * WriteProfileFileBytes, which streams the image, the macro records and the text area into a
 * QSaveFile that is committed at the end. MakeDefaultImage supplies new files and is also what
 * `data` becomes whenever a load fails.
 */
#include "profiles/profile_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <new>

#include "assign/key_text_table.h"
#include "macros/macro_record.h"
#include "profiles/profile_header.h"
#include "text/language_texts.h"

namespace tarvik::profiles {
namespace {

using assign::kImageHeaderSize;
using assign::kImageSize;
using assign::SettingsImage;

// Larger files are refused before they are read: 100 macros and far more text than any
// keyboard key could carry.
constexpr qint64 kMaxProfileFileSize = 256LL * 1024 * 1024;

// Callers must already know the file holds at least kImageSize bytes. The header is its first
// kImageHeaderSize bytes.
std::span<const uint8_t, kImageHeaderSize> HeaderOf(std::span<const uint8_t> file) {
  return file.first<kImageHeaderSize>();
}

// Macro k starts at kImageSize + k x 16 512. The length is computed in size_t, so 100 macros span
// 1 651 200 bytes. Use this only once the header's total size is known to fit the file.
std::span<const uint8_t> MacroBytes(std::span<const uint8_t> file, const ProfileHeader& header) {
  return file.subspan(kImageSize, std::size_t{header.macro_count} * macros::kMacroRecordSize);
}

// The text area follows the last macro: with 2 macros it starts at 32 832 + 33 024 = 65 856 and
// runs text_size bytes. It stays inside the file only after CheckProfileBytes has compared the
// file's length with total_size.
std::span<const uint8_t> TextArea(std::span<const uint8_t> file, const ProfileHeader& header) {
  return file.subspan(kImageSize + std::size_t{header.macro_count} * macros::kMacroRecordSize,
                      header.text_size);
}

// Copies the whole settings image, header and descriptor included, so the stored header is the
// file's own.
void CopyImage(std::span<const uint8_t> file, SettingsImage& image) {
  const auto source = file.first<kImageSize>();
  std::copy(source.begin(), source.end(), image.bytes().begin());
}

// The whole file, or nullopt with the check result and the reason when it cannot be had.
std::optional<QByteArray> ReadWholeFile(const QString& path, CheckOutcome* outcome) {
  // Every failure here leaves failing_check empty, so CheckProfileFile shows no format message for
  // a file it could not read.
  const auto fail = [outcome](int result, std::string reason) -> std::optional<QByteArray> {
    *outcome = {result, {}, std::move(reason)};
    return std::nullopt;
  };
  const QFileInfo info(path);
  if (!info.exists()) return fail(kCheckInvalid, "no such file");
  if (!info.isFile()) return fail(kCheckInvalid, "not a regular file");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return fail(kCheckCannotOpen, "cannot be opened: " + file.errorString().toStdString());
  }
  // The size is checked before readAll, so an oversized file is refused without allocating memory
  // for it.
  if (file.size() > kMaxProfileFileSize) {
    return fail(kCheckInvalid, "larger than any profile file (" + std::to_string(file.size()) +
                                   " bytes, at most 256 MiB)");
  }
  // A file shorter than one image is refused here with its length in the reason, before any header
  // is looked at.
  if (file.size() < static_cast<qint64>(kImageSize)) {
    return fail(kCheckInvalid, "too short for a profile file (" + std::to_string(file.size()) +
                                   " bytes, at least 32832)");
  }
  try {
    QByteArray bytes = file.readAll();
    // A read that returns fewer bytes than the file's size means it failed partway; this counts as
    // unreadable, not invalid.
    if (bytes.size() != file.size()) {
      return fail(kCheckCannotOpen, "cannot be read: " + file.errorString().toStdString());
    }
    return bytes;
  } catch (const std::bad_alloc&) {
    return fail(kCheckOutOfMemory, "too large to read into memory");
  }
}

// A view over the array's storage. It is valid only while that QByteArray lives, as the callers'
// optionals keep it.
std::span<const uint8_t> Bytes(const QByteArray& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}

}  // namespace

CheckOutcome CheckProfileBytes(std::span<const uint8_t> file) {
  // For content failures, the same text goes into failing_check and reason: a message is due, and
  // the reason explains it.
  const auto invalid = [](const std::string& check) -> CheckOutcome {
    return {kCheckInvalid, check, check};
  };
  // Too short to hold an image: failing_check stays empty, so no message follows.
  if (file.size() < kImageSize) {
    return {kCheckInvalid, {}, "too short for a profile file"};
  }
  if (auto failing = FirstFailingHeaderCheck(HeaderOf(file))) return invalid(*failing);
  const ProfileHeader header = ReadProfileHeader(HeaderOf(file));
  // Only a file shorter than total_size is refused. Bytes past total_size are never read.
  if (file.size() < header.total_size) return invalid("the file is shorter than its header says");
  SettingsImage image;
  CopyImage(file, image);
  const std::span<const uint8_t> area = TextArea(file, header);
  // Every record of a kind that carries text must name an offset that TextAt resolves inside the
  // area. One bad offset rejects the whole file.
  for (int i = 0; i < assign::kRecordCount; ++i) {
    const assign::KeyAssignment record = image.RecordAt(i);
    if (assign::HasText(record.kind) && !assign::TextAt(area, record.value)) {
      return invalid("a text lies outside the text area");
    }
  }
  return {kCheckValid, {}, {}};
}

CheckOutcome CheckProfileFile(const QString& path, platform::Prompter* prompter) {
  // Starts as invalid; ReadWholeFile overwrites it when the file cannot be read.
  CheckOutcome unreadable{kCheckInvalid, {}, {}};
  const std::optional<QByteArray> bytes = ReadWholeFile(path, &unreadable);
  if (!bytes) return unreadable;
  const CheckOutcome outcome = CheckProfileBytes(Bytes(*bytes));
  // The message is shown only for a failed content check and only when a prompter is given.
  // AddExisting passes none and shows its own message with the reason.
  if (outcome.result != kCheckValid && !outcome.failing_check.empty() && prompter != nullptr) {
    prompter->ShowMessage(text::TextWithPath("PROFILE_FORMAT_ERROR", path));
  }
  return outcome;
}

void MakeDefaultImage(SettingsImage& image, uint8_t flag) {
  // Starting from a fresh image leaves every record the loop below does not set as it is in a new
  // SettingsImage.
  image = SettingsImage();
  // Header for 0 macros and 0 text bytes, so the total size is 32 832 and the checksum covers
  // those values.
  StampHeader(image, 0, 0, flag);
  WriteImageDescriptor(image);
  // Nine records in each bank of block 0, all of the default kind: bank A gets 0x0301..0x0309 and
  // bank B gets 0x1301..0x1309.
  for (int n = 0; n < 9; ++n) {
    image.SetRecord(0, assign::kFirstGRecordBankA + n,
                    {assign::kKindDefault, static_cast<uint16_t>(0x0301 + n)});
    image.SetRecord(0, assign::kFirstGRecordBankB + n,
                    {assign::kKindDefault, static_cast<uint16_t>(0x1301 + n)});
  }
}

bool WriteDefaultProfileFile(const QString& path, std::string* error) {
  SettingsImage image;
  MakeDefaultImage(image);
  return WriteProfileFileBytes(path, image, {}, {}, error);
}

int NewSettingsImage(const QString& path, uint8_t flag, bool keep, assign::SettingsData* edit) {
  if (keep) {
    // With keep but no edit copy, nothing changes and the result is 0.
    if (edit == nullptr) return 0;
    MakeDefaultImage(edit->image, flag);
    return 1;
  }
  SettingsImage image;
  MakeDefaultImage(image, flag);
  return WriteProfileFileBytes(path, image, {}, {}) ? 1 : 0;
}

bool LoadProfileFile(const QString& path, assign::SettingsData& data) {
  CheckOutcome unreadable{kCheckInvalid, {}, {}};
  const std::optional<QByteArray> bytes = ReadWholeFile(path, &unreadable);
  // An unreadable file leaves `data` just as an invalid one does: released, then given a default
  // image.
  if (!bytes) {
    data.Release();
    MakeDefaultImage(data.image);
    return false;
  }
  return LoadProfileBytes(Bytes(*bytes), data);
}

bool LoadProfileBytes(std::span<const uint8_t> file, assign::SettingsData& data) {
  // Released first, so on either outcome `data` keeps no macros or texts from before.
  data.Release();
  // The full check runs before any parsing, so every subspan below lies inside the file.
  if (CheckProfileBytes(file).result != kCheckValid) {
    MakeDefaultImage(data.image);
    return false;
  }
  const ProfileHeader header = ReadProfileHeader(HeaderOf(file));
  CopyImage(file, data.image);
  const std::span<const uint8_t> macro_bytes = MacroBytes(file, header);
  // Macros are decoded in file order, so the list keeps the order they were saved in.
  for (uint16_t k = 0; k < header.macro_count; ++k) {
    data.macros.push_back(macros::DecodeMacroRecord(
        macro_bytes.subspan(k * macros::kMacroRecordSize).first<macros::kMacroRecordSize>()));
  }
  const std::span<const uint8_t> area = TextArea(file, header);
  for (int i = 0; i < assign::kRecordCount; ++i) {
    const assign::KeyAssignment record = data.image.RecordAt(i);
    // Only records of a text kind get an entry, keyed by the record's index i.
    if (!assign::HasText(record.kind)) continue;
    data.texts.Set(i, assign::TextAt(area, record.value).value_or(std::u16string()));
  }
  return true;
}

bool SaveProfileFile(const QString& path, assign::SettingsData& data) {
  // The texts are packed first, because the area's size becomes T in the header stamped next.
  const std::vector<uint8_t> area = assign::PackTexts(data.texts, data.image);
  // Files written here always carry flag 0, whatever flag the loaded file had.
  StampHeader(data.image, static_cast<uint16_t>(data.macros.size()),
              static_cast<uint32_t>(area.size()), 0);
  return WriteProfileFileBytes(path, data.image, data.macros, area);
}

int SaveWorkingFile(assign::EditCopy& edit, const QString& working_file, bool take_lock) {
  // With defer_lock the recursive mutex is taken only when take_lock is set, and it is released on
  // return.
  std::unique_lock<std::recursive_mutex> lock(edit.mutex(), std::defer_lock);
  if (take_lock) lock.lock();
  // The working file is never created here: if it is missing, nothing is written and the result is
  // 0.
  if (!QFileInfo(working_file).isFile()) return 0;
  return SaveProfileFile(working_file, edit.data()) ? 1 : 0;
}

bool WriteProfileFileBytes(const QString& path, const SettingsImage& image,
                           const macros::MacroList& list, std::span<const uint8_t> text_area,
                           std::string* error) {
  const auto fail = [error](std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return false;
  };
  const QFileInfo info(path);
  // An existing folder, device or pipe is refused before QSaveFile would try to replace it.
  if (info.exists() && !info.isFile()) return fail("not a regular file");
  QSaveFile file(path);
  // QSaveFile writes to a temporary file, and the target stays as it was until commit.
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString().toStdString());
  const auto write = [&file](std::span<const uint8_t> bytes) {
    return file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  };
  // Each write is chained with `ok &&`, so after the first failure no further bytes are written.
  // One record buffer is reused for every macro.
  bool ok = write(image.bytes());
  std::array<uint8_t, macros::kMacroRecordSize> record{};
  for (const macros::MacroRecord& macro : list) {
    macros::EncodeMacroRecord(macro, record);
    ok = ok && write(record);
  }
  ok = ok && write(text_area);
  if (!ok) {
    // The reason is read before cancelWriting discards the temporary file, which leaves the target
    // untouched.
    const std::string reason = file.errorString().toStdString();
    file.cancelWriting();
    return fail(reason);
  }
  // Commit puts the temporary file in place of the target. If it fails, the old file remains.
  if (!file.commit()) return fail(file.errorString().toStdString());
  return true;
}

}  // namespace tarvik::profiles
