// INI text with the rules of the Windows private-profile functions, which the skin, language
// and colour files were written for (QSettings' INI format differs: it reads "255,0,0,1" as a
// list and escapes keys).
//
// - Section and key names compare without regard to case; the first matching section, and in
//   it the first matching key, wins.
// - Values are trimmed of blanks and tabs, lose one pair of surrounding quotes ("" or ''), and
//   are cut at 259 UTF-16 units (a lookup into a 260-unit buffer).
// - Lines starting with ';' are comments; lines without '=' are kept but never match.
// - Read as UTF-8 (with or without BOM), UTF-16LE or UTF-16BE with BOM. Kept as UTF-8, so a
//   write updates one line in place and leaves every other byte of a UTF-8 file as it was.
//
// A document is parsed once and can be queried many times; its const members are safe to call
// from several threads at once.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik::platform {

// The longest value a lookup returns, in UTF-16 units.
inline constexpr qsizetype kIniValueMaxUnits = 259;
// Larger files are not read (lookups give their defaults) and never rewritten.
inline constexpr qsizetype kIniFileMaxBytes = 16 * 1024 * 1024;

enum class IniLoadStatus {
  kLoaded,
  kMissing,     // no such file: lookups give defaults, a write creates it
  kTooLarge,    // over kIniFileMaxBytes
  kUnreadable,  // not a regular file, or it cannot be opened
};

struct IniEntry {
  QString key;
  QString value;
  friend bool operator==(const IniEntry&, const IniEntry&) = default;
};

class IniDocument {
 public:
  IniDocument() = default;

  // Bytes as found in a file, BOM included. Input over kIniFileMaxBytes gives an empty document.
  static IniDocument FromBytes(QByteArrayView bytes);
  static IniDocument Load(const QString& path, IniLoadStatus* status = nullptr);

  bool HasSection(QStringView section) const;
  // The value of the first matching key of the first matching section.
  std::optional<QString> Value(QStringView section, QStringView key) const;
  QString String(QStringView section, QStringView key, const QString& fallback) const;
  // Leading blanks, an optional sign, then decimal digits up to the first other character;
  // the fallback when there are no digits or no key. Saturates at the int range.
  int Int(QStringView section, QStringView key, int fallback) const;
  // The key lines of the first matching section, in file order (repeated keys included).
  QList<IniEntry> Entries(QStringView section) const;
  QStringList Keys(QStringView section) const;

  // Sets a key in place: the line of the first matching key keeps everything up to its '=';
  // a missing key is added after the last line of its section, a missing section at the end.
  // Refuses (false, document unchanged) empty names, names or values with line breaks, a
  // section name with ']' and a key with '=' or starting with ';' or '['.
  [[nodiscard]] bool SetValue(QStringView section, QStringView key, QStringView value);

  // The text as UTF-8 (a UTF-8 BOM of the original is kept).
  const QByteArray& Bytes() const { return bytes_; }
  // Writes the text atomically (a temporary file renamed over the target).
  [[nodiscard]] bool Save(const QString& path) const;

 private:
  struct SectionSpan {
    std::uint32_t header_begin;  // start of the "[name]" line
    std::uint32_t body_begin;    // start of the line after it
  };

  void Index();
  std::optional<std::size_t> FindSection(QStringView section) const;
  std::uint32_t SectionEnd(std::size_t index) const;

  QByteArray bytes_;
  std::uint32_t text_begin_ = 0;  // after a UTF-8 BOM
  std::vector<SectionSpan> sections_;
};

}  // namespace tarvik::platform
