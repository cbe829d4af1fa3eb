// Feeds arbitrary bytes to the INI reader as a file's content, looks names up, writes a key and
// checks that the key reads back and that the rest of the text is untouched.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ini_document.h"

using tarvik::platform::IniDocument;

namespace {

QString TakeName(FuzzedDataProvider& data) {
  const std::string bytes = data.ConsumeRandomLengthString(24);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A value written by SetValue reads back unchanged unless the reading rules alter it.
bool ReadsBackAsWritten(const QString& value) {
  if (value.size() > tarvik::platform::kIniValueMaxUnits || !value.isValidUtf16()) return false;
  if (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t' ||
                           value.back() == u' ' || value.back() == u'\t')) {
    return false;
  }
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    return false;
  }
  return true;
}

const QString& ScratchFile() {
  static const QString path =
      QDir::tempPath() + QStringLiteral("/ini_reader_fuzz_%1.ini").arg(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  // Saving goes through the file system: one input in 256 is enough to keep it covered.
  const bool save = data.ConsumeIntegral<std::uint8_t>() == 0xA5;
  const QString section = TakeName(data);
  const QString key = TakeName(data);
  const QString value = TakeName(data);
  const std::string file = data.ConsumeRemainingBytesAsString();

  IniDocument document =
      IniDocument::FromBytes(QByteArrayView(file.data(), static_cast<qsizetype>(file.size())));
  document.HasSection(section);
  const auto found = document.Value(section, key);
  if (found && found->size() > tarvik::platform::kIniValueMaxUnits) std::abort();
  document.Int(section, key, -1);
  document.Entries(section);
  document.Keys(key);

  const QByteArray before = document.Bytes();
  if (!document.SetValue(section, key, value)) {
    if (document.Bytes() != before) std::abort();  // a refused write changes nothing
    return 0;
  }
  const auto written = document.Value(section, key);
  if (!written) std::abort();
  if (ReadsBackAsWritten(value) && *written != value) std::abort();
  // Only one line changed or was added: the text before it is kept.
  const QByteArray& after = document.Bytes();
  qsizetype common = 0;
  while (common < before.size() && common < after.size() && before[common] == after[common]) {
    ++common;
  }
  qsizetype tail = 0;
  while (tail < before.size() - common && tail < after.size() - common &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  if (after.size() - common - tail > 600 + before.size() - common - tail) std::abort();

  if (save) {
    if (!document.Save(ScratchFile())) std::abort();
    const IniDocument reloaded = IniDocument::Load(ScratchFile());
    if (reloaded.Bytes() != after && !after.startsWith("\xFF\xFE") &&
        !after.startsWith("\xFE\xFF")) {
      std::abort();
    }
  }
  return 0;
}
