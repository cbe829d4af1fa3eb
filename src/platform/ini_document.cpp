/*
 * Keeps an INI text as UTF-8 bytes and answers each lookup by parsing lines again from stored byte
 * offsets rather than building a map. FromBytes brings the input to UTF-8 and calls Index, which
 * records where each section header line starts and where the line after it starts. Lookups pick
 * the first header whose name matches, then walk its lines up to the next header (SectionEnd),
 * parsing each with Parse and comparing names through Name. SetValue edits bytes_ directly and
 * must call Index again, because every offset after the edit shifts.
 */
#include "platform/ini_document.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <limits>

namespace tarvik::platform {
namespace {

using Pos = std::uint32_t;

// Like QString::fromUtf8, but a U+FEFF at the start of a name or value is part of it: only the
// file's own BOM is skipped (by FromBytes).
QString DecodeUtf8(const char* data, qsizetype size) {
  // ConvertInitialBom keeps a leading U+FEFF as a character instead of dropping it.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(data, size));
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsBreak(char c) {
  return c == '\n' || c == '\r';
}

struct Range {
  Pos begin = 0;
  Pos end = 0;
  bool empty() const { return begin >= end; }
};

// One line of the text: [begin, end) without its terminator; next is where the following line
// starts.
struct Line {
  Pos begin;
  Pos end;
  Pos next;
};

// A CR LF pair counts as one terminator, and a lone CR or LF as one each: "a\r\nb" from 0 gives
// {0, 1, 3}. On a last line without a terminator, next equals end, which SetValue relies on.
Line LineAt(const QByteArray& bytes, Pos begin) {
  const char* data = bytes.constData();
  const Pos size = static_cast<Pos>(bytes.size());
  Pos end = begin;
  while (end < size && !IsBreak(data[end]))
    ++end;
  Pos next = end;
  if (next < size) {
    if (data[next] == '\r' && next + 1 < size && data[next + 1] == '\n') ++next;
    ++next;
  }
  return {begin, end, next};
}

// Only spaces and tabs are trimmed; an all-blank range comes back empty.
Range Trim(const QByteArray& bytes, Pos begin, Pos end) {
  const char* data = bytes.constData();
  while (begin < end && IsBlank(data[begin]))
    ++begin;
  while (end > begin && IsBlank(data[end - 1]))
    --end;
  return {begin, end};
}

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  Range name;  // section or key name, trimmed
  Pos after_equals = 0;
  Range value;  // trimmed
};

// Only the first non-blank character decides the kind, so a ';' later in a line stays part of the
// value. The first ']' closes a header and anything after it is ignored: "  [ Main ] x" gives the
// section "Main". For "k = v" the name is "k", the value "v", and after_equals is the byte right
// after '='.
ParsedLine Parse(const QByteArray& bytes, const Line& line) {
  const char* data = bytes.constData();
  ParsedLine parsed;
  const Range content = Trim(bytes, line.begin, line.end);
  if (content.empty()) return parsed;
  const char first = data[content.begin];
  if (first == ';') return parsed;
  if (first == '[') {
    const char* close = static_cast<const char*>(
        std::memchr(data + content.begin + 1, ']', content.end - content.begin - 1));
    if (close == nullptr) return parsed;
    parsed.kind = LineKind::kSection;
    parsed.name = Trim(bytes, content.begin + 1, static_cast<Pos>(close - data));
    return parsed;
  }
  const char* equals =
      static_cast<const char*>(std::memchr(data + content.begin, '=', content.end - content.begin));
  if (equals == nullptr) return parsed;
  const Pos eq = static_cast<Pos>(equals - data);
  parsed.name = Trim(bytes, content.begin, eq);
  // A line such as "=x" has no name and stays kOther, so it never matches.
  if (parsed.name.empty()) return parsed;
  parsed.kind = LineKind::kKey;
  parsed.after_equals = eq + 1;
  parsed.value = Trim(bytes, eq + 1, content.end);
  return parsed;
}

// A name to look for, prepared once per lookup so that ASCII names compare without decoding.
class Name {
 public:
  // name_ is a view into the caller's string, so a Name must not outlive that string.
  explicit Name(QStringView name) : name_(name.trimmed()) {
    for (const QChar c : name_) {
      if (c.unicode() >= 0x80) {
        ascii_ = false;
        break;
      }
    }
    if (ascii_) latin1_ = name_.toString().toLatin1();
  }

  bool empty() const { return name_.isEmpty(); }

  // The byte comparison is used only when both the wanted name and the stored bytes are ASCII;
  // otherwise the bytes are decoded and compared case-insensitively. For example, "Colors" matches
  // the bytes "COLORS" on the fast path.
  bool Matches(const QByteArray& bytes, Range range) const {
    const char* data = bytes.constData() + range.begin;
    const qsizetype size = range.end - range.begin;
    const bool raw_ascii = std::none_of(
        data, data + size, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (ascii_ && raw_ascii) {
      if (size != latin1_.size()) return false;
      for (qsizetype i = 0; i < size; ++i) {
        if (AsciiLower(data[i]) != AsciiLower(latin1_[i])) return false;
      }
      return true;
    }
    return DecodeUtf8(data, size).compare(name_, Qt::CaseInsensitive) == 0;
  }

 private:
  static char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

  QStringView name_;
  bool ascii_ = true;
  QByteArray latin1_;
};

// One pair of quotes is removed only when there are at least two bytes and the same quote
// character is at both ends: "\"a b\"" gives a b, while "'x\"" is kept whole.
QString DecodeValue(const QByteArray& bytes, Range value) {
  const char* data = bytes.constData();
  if (value.end - value.begin >= 2) {
    const char first = data[value.begin];
    if ((first == '"' || first == '\'') && data[value.end - 1] == first) {
      ++value.begin;
      --value.end;
    }
  }
  QString text = DecodeUtf8(data + value.begin, value.end - value.begin);
  if (text.size() > kIniValueMaxUnits) {
    text.truncate(kIniValueMaxUnits);
    // Never leave half of a surrogate pair at the end.
    if (text.back().isHighSurrogate()) text.chop(1);
  }
  return text;
}

bool HasBreak(QStringView text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; });
}

// Follows the file's first line break: CR directly before LF gives CR LF, a CR that comes first
// gives CR, and anything else, including text with no break, gives LF.
QByteArray LineEnding(const QByteArray& bytes) {
  const qsizetype at = bytes.indexOf('\n');
  const qsizetype cr = bytes.indexOf('\r');
  if (cr >= 0 && (at < 0 || cr < at)) return (cr + 1 == at) ? "\r\n" : "\r";
  return "\n";
}

}  // namespace

// UTF-16 BOMs are checked first. Converted text carries no BOM, so text_begin_ stays 0. A UTF-8
// BOM stays in bytes_, so that Bytes and Save keep it, and only indexing starts past it.
IniDocument IniDocument::FromBytes(QByteArrayView bytes) {
  IniDocument document;
  if (bytes.size() > kIniFileMaxBytes) return document;
  const auto starts = [&](std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < static_cast<qsizetype>(prefix.size())) return false;
    return std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
  };
  if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
    QStringDecoder decoder(
        starts({0xFF, 0xFE}) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
        QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes.sliced(2));
    document.bytes_ = text.toUtf8();
  } else {
    document.bytes_ = bytes.toByteArray();
    if (starts({0xEF, 0xBB, 0xBF})) document.text_begin_ = 3;
  }
  document.Index();
  return document;
}

// The status is set on every path, written to a local when the caller passes null. Every failure
// returns an empty document.
IniDocument IniDocument::Load(const QString& path, IniLoadStatus* status) {
  IniLoadStatus ignored;
  IniLoadStatus& result = status ? *status : ignored;
  const QFileInfo info(path);
  if (!info.exists()) {
    result = IniLoadStatus::kMissing;
    return {};
  }
  if (!info.isFile()) {
    result = IniLoadStatus::kUnreadable;
    return {};
  }
  if (info.size() > kIniFileMaxBytes) {
    result = IniLoadStatus::kTooLarge;
    return {};
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result = IniLoadStatus::kUnreadable;
    return {};
  }
  // Read in pieces up to the limit: a file may grow after the size check, and reading into one
  // buffer of the largest size would cost that much memory on every read of a small file.
  QByteArray bytes;
  bytes.reserve(info.size());
  char piece[16384];
  for (;;) {
    const qint64 got = file.read(piece, sizeof piece);
    if (got < 0) {
      result = IniLoadStatus::kUnreadable;
      return {};
    }
    if (got == 0) break;
    // The check comes before appending, so bytes never pass the limit even if the file grew after
    // the size check.
    if (bytes.size() + got > kIniFileMaxBytes) {
      result = IniLoadStatus::kTooLarge;
      return {};
    }
    bytes.append(piece, got);
  }
  result = IniLoadStatus::kLoaded;
  return FromBytes(bytes);
}

// The index is rebuilt from scratch in file order, and repeated headers are all kept. Key lines
// before the first header belong to no section, so lookups never reach them.
void IniDocument::Index() {
  sections_.clear();
  const Pos size = static_cast<Pos>(bytes_.size());
  for (Pos pos = text_begin_; pos < size;) {
    const Line line = LineAt(bytes_, pos);
    if (line.end > line.begin && Parse(bytes_, line).kind == LineKind::kSection) {
      sections_.push_back({line.begin, line.next});
    }
    pos = line.next;
  }
}

// A section's body runs to the start of the next header, or to the end of the text for the last
// one.
std::uint32_t IniDocument::SectionEnd(std::size_t index) const {
  return index + 1 < sections_.size() ? sections_[index + 1].header_begin
                                      : static_cast<Pos>(bytes_.size());
}

// Headers are parsed again on every call, so a lookup costs time linear in the number of sections.
std::optional<std::size_t> IniDocument::FindSection(QStringView section) const {
  const Name name(section);
  if (name.empty()) return std::nullopt;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const ParsedLine header = Parse(bytes_, LineAt(bytes_, sections_[i].header_begin));
    if (name.Matches(bytes_, header.name)) return i;
  }
  return std::nullopt;
}

bool IniDocument::HasSection(QStringView section) const {
  return FindSection(section).has_value();
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const {
  const auto index = FindSection(section);
  if (!index) return std::nullopt;
  const Name name(key);
  if (name.empty()) return std::nullopt;
  const Pos end = SectionEnd(*index);
  for (Pos pos = sections_[*index].body_begin; pos < end;) {
    const Line line = LineAt(bytes_, pos);
    const ParsedLine parsed = Parse(bytes_, line);
    if (parsed.kind == LineKind::kKey && name.Matches(bytes_, parsed.name)) {
      return DecodeValue(bytes_, parsed.value);
    }
    pos = line.next;
  }
  return std::nullopt;
}

QString IniDocument::String(QStringView section, QStringView key, const QString& fallback) const {
  return Value(section, key).value_or(fallback);
}

// Blanks are skipped again because removing quotes in DecodeValue can leave them at the start. For
// example, "12abc" gives 12, "-5x" gives -5, and "+" or "x" give the fallback.
int IniDocument::Int(QStringView section, QStringView key, int fallback) const {
  const auto value = Value(section, key);
  if (!value) return fallback;
  qsizetype i = 0;
  while (i < value->size() && (value->at(i) == u' ' || value->at(i) == u'\t'))
    ++i;
  bool negative = false;
  if (i < value->size() && (value->at(i) == u'-' || value->at(i) == u'+')) {
    negative = value->at(i) == u'-';
    ++i;
  }
  const qsizetype first_digit = i;
  long long number = 0;
  // The limit is INT_MAX + 1 so that "-2147483648" can reach INT_MIN.
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  while (i < value->size() && value->at(i) >= u'0' && value->at(i) <= u'9') {
    // Clamping at every digit keeps number at or below 2^31, so number * 10 + 9 never overflows
    // long long; "99999999999" ends at 2147483648 and returns INT_MAX.
    number = std::min(kLimit, number * 10 + (value->at(i).unicode() - u'0'));
    ++i;
  }
  if (i == first_digit) return fallback;
  if (negative) return static_cast<int>(-number);
  return static_cast<int>(std::min<long long>(number, std::numeric_limits<int>::max()));
}

// Key names come back as written, only trimmed, without case folding; repeated keys appear once
// each.
QList<IniEntry> IniDocument::Entries(QStringView section) const {
  QList<IniEntry> entries;
  const auto index = FindSection(section);
  if (!index) return entries;
  const Pos end = SectionEnd(*index);
  for (Pos pos = sections_[*index].body_begin; pos < end;) {
    const Line line = LineAt(bytes_, pos);
    const ParsedLine parsed = Parse(bytes_, line);
    if (parsed.kind == LineKind::kKey) {
      entries.append(
          {DecodeUtf8(bytes_.constData() + parsed.name.begin, parsed.name.end - parsed.name.begin),
           DecodeValue(bytes_, parsed.value)});
    }
    pos = line.next;
  }
  return entries;
}

QStringList IniDocument::Keys(QStringView section) const {
  QStringList keys;
  for (const IniEntry& entry : Entries(section))
    keys.append(entry.key);
  return keys;
}

// The refusals keep the written line from parsing as something else: a ']' would end the header
// early, '=' would split the key, and a leading ';' or '[' would make a comment or a header. The
// value is written as given, and a later read trims its blanks and removes one pair of quotes.
bool IniDocument::SetValue(QStringView section, QStringView key, QStringView value) {
  if (HasBreak(section) || HasBreak(key) || HasBreak(value)) return false;
  const QStringView section_name = section.trimmed();
  const QStringView key_name = key.trimmed();
  if (section_name.isEmpty() || key_name.isEmpty()) return false;
  if (section_name.contains(u']') || key_name.contains(u'=') || key_name.startsWith(u';') ||
      key_name.startsWith(u'[')) {
    return false;
  }
  const QByteArray value_bytes = value.toUtf8();
  const QByteArray ending = LineEnding(bytes_);
  const QByteArray key_line = key_name.toUtf8() + '=' + value_bytes + ending;
  // Positions are 32-bit; a document never grows past the size a file may have.
  if (bytes_.size() + key_line.size() + section_name.size() * 3 + 8 > kIniFileMaxBytes) {
    return false;
  }

  if (const auto index = FindSection(section_name)) {
    const Name name(key_name);
    const Pos end = SectionEnd(*index);
    // Starting from the header line means a section with no non-blank lines gets the key right
    // after its header.
    Line last = LineAt(bytes_, sections_[*index].header_begin);
    for (Pos pos = sections_[*index].body_begin; pos < end;) {
      const Line line = LineAt(bytes_, pos);
      const ParsedLine parsed = Parse(bytes_, line);
      if (parsed.kind == LineKind::kKey && name.Matches(bytes_, parsed.name)) {
        // Replaces everything from just after '=' to the end of the line, keeping the key's
        // spelling, the spacing before '=' and the line terminator: "Color = 1,2,3\r\n" set to "4"
        // becomes "Color =4\r\n".
        bytes_.replace(parsed.after_equals, line.end - parsed.after_equals, value_bytes);
        Index();
        return true;
      }
      if (!Trim(bytes_, line.begin, line.end).empty()) last = line;
      pos = line.next;
    }
    // After the section's last non-blank line, so blank lines before the next section stay.
    QByteArray insertion = key_line;
    // This prepends a line break so the new key does not join the unterminated last line.
    if (last.next == last.end) insertion.prepend(ending);  // that line ended the file
    bytes_.insert(last.next, insertion);
  } else {
    QByteArray addition;
    // Adds a line break only when the text, past any BOM, is non-empty and does not already end in
    // one.
    if (bytes_.size() > text_begin_ && !IsBreak(bytes_.back())) addition += ending;
    addition += '[' + section_name.toUtf8() + ']' + ending + key_line;
    bytes_.append(addition);
  }
  Index();
  return true;
}

// QSaveFile writes to a temporary file and renames it on commit. After a short write,
// cancelWriting leaves the target untouched.
bool IniDocument::Save(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes_) != bytes_.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace tarvik::platform
