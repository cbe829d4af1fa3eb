// Key names and the key selection list.
#include <QString>
#include <algorithm>
#include <utility>

#include "keys/key_codes.h"
#include "keys/key_info_table.h"
#include "keys/key_names.h"
#include "text/language_texts.h"

namespace tarvik::keys {
namespace {

// Callers keep names in buffers of 260 characters.
constexpr qsizetype kMaxNameLength = 259;

// Widths beyond this come only from a broken language file; they are not worth a huge text.
constexpr int kMaxFieldWidth = 32;

// Truncates to kMaxNameLength characters so the name plus a terminator fits the 260-character
// buffers. If the cut leaves a high surrogate at the end, that unit goes as well, giving 258.
QString CutName(QString name) {
  if (name.size() > kMaxNameLength) {
    name.truncate(kMaxNameLength);
    // Never leave half of a surrogate pair at the end.
    if (name.back().isHighSurrogate()) name.chop(1);
  }
  return name;
}

bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

// The language text named by name_text takes precedence over the built-in UTF-8 name. An empty
// result means the key has no name, which KeyName replaces with the UNKNOWN_KEY text.
QString DisplayName(const KeyInfo& info) {
  if (info.name_text != nullptr) return text::Text(info.name_text);
  if (info.name != nullptr) return QString::fromUtf8(info.name);
  return {};
}

// Scans the whole table, and the first record with the position wins. Null comes back for negative
// positions, for positions at or past kEmptyListPosition, and for positions no record holds.
const KeyInfo* FindListRecord(int position) {
  // Empty records carry kEmptyListPosition; they are not part of the list.
  if (position < 0 || position >= kEmptyListPosition) return nullptr;
  for (const KeyInfo& info : kKeyInfoTable) {
    if (info.list_position == position) return &info;
  }
  return nullptr;
}

// What name lookups compare: no blanks, folded case.
QString Comparable(QStringView name) {
  QString folded;
  // Drops every space character, tabs and newlines included, before folding, so "Page Up" and
  // "pageup" compare equal.
  for (const QChar c : name) {
    if (!c.isSpace()) folded += c;
  }
  return folded.toCaseFolded();
}

}  // namespace

QString FillNumberFormat(const QString& format, unsigned value) {
  QString out;
  bool filled = false;
  qsizetype i = 0;
  const qsizetype n = format.size();
  // Makes a single pass over the format, copying plain text and rewriting each directive; i always
  // points just past the last character consumed.
  while (i < n) {
    const QChar c = format[i];
    if (c != u'%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == u'%') {
      out += u'%';
      i += 2;
      continue;
    }
    // start keeps the position of the %, so an unfinished or non-integer directive can be copied
    // back verbatim.
    const qsizetype start = i++;
    bool zero_pad = false, left = false, alternate = false;
    // The + and space flags are accepted but change nothing, because the value is unsigned.
    for (; i < n; ++i) {
      const QChar f = format[i];
      if (f == u'0') {
        zero_pad = true;
      } else if (f == u'-') {
        left = true;
      } else if (f == u'#') {
        alternate = true;
      } else if (f != u'+' && f != u' ') {
        break;
      }
    }
    int width = 0;
    for (; i < n && IsDigit(format[i]); ++i) {
      // Clamping on every digit holds the width at 32 at most and keeps the int from overflowing
      // on a long run of digits.
      width = std::min(kMaxFieldWidth, width * 10 + format[i].digitValue());
    }
    int precision = -1;
    if (i < n && format[i] == u'.') {
      precision = 0;
      for (++i; i < n && IsDigit(format[i]); ++i) {
        precision = std::min(kMaxFieldWidth, precision * 10 + format[i].digitValue());
      }
    }
    // Length modifiers are skipped; the value is always formatted from the unsigned argument.
    while (i < n && QStringView(u"hlLqjzt").contains(format[i]))
      ++i;
    // A directive cut off by the end of the format is copied as written: "Key %5" stays "Key %5".
    if (i >= n) {
      out += format.mid(start);
      break;
    }
    const QChar conversion = format[i++];
    int base = 0;
    if (conversion == u'd' || conversion == u'i' || conversion == u'u') {
      base = 10;
    } else if (conversion == u'x' || conversion == u'X') {
      base = 16;
    } else if (conversion == u'o') {
      base = 8;
    }
    // Only the first integer conversion reads the value. Later integer conversions, and %s or any
    // other letter, come out exactly as written.
    if (base == 0 || filled) {
      out += format.mid(start, i - start);
      continue;
    }
    filled = true;
    QString digits = QString::number(value, base);
    if (conversion == u'X') digits = digits.toUpper();
    // As in printf, a precision sets the minimum number of digits and cancels the 0 flag, and
    // "%.0u" with value 0 prints nothing.
    if (precision >= 0) {
      if (precision == 0 && value == 0) digits.clear();
      digits = digits.rightJustified(precision, u'0');
      zero_pad = false;
    }
    QString prefix;
    if (alternate && value != 0 && base == 16) prefix = conversion == u'X' ? "0X" : "0x";
    // "%#x" with 26 gives 0x1a. "%#o" adds one leading 0 only when the digits do not already start
    // with one.
    if (alternate && base == 8 && !digits.startsWith(u'0')) prefix = "0";
    // With "%08X" and 255 the digits are FF, the pad is 6, and the result is 000000FF.
    const qsizetype pad = std::max<qsizetype>(0, width - prefix.size() - digits.size());
    if (left) {
      out += prefix + digits + QString(pad, u' ');
    } else if (zero_pad) {
      out += prefix + QString(pad, u'0') + digits;
    } else {
      out += QString(pad, u' ') + prefix + digits;
    }
  }
  return out;
}

QString KeyName(KeyCode code) {
  QString name = DisplayName(KeyInfoOf(code));
  // A key without a name gets the language's UNKNOWN_KEY format, filled with its numeric code.
  if (name.isEmpty()) name = FillNumberFormat(text::Text("UNKNOWN_KEY"), code);
  return CutName(std::move(name));
}

KeyCode KeyCodeOfName(QStringView name) {
  const QString wanted = Comparable(name);
  if (wanted.isEmpty()) return 0;
  // The first match in table order wins. Records without a display name never match, and a name
  // made only of blanks returns 0 before the scan begins.
  for (std::size_t index = 0; index < kKeyInfoTable.size(); ++index) {
    const QString display = DisplayName(kKeyInfoTable[index]);
    if (!display.isEmpty() && Comparable(display) == wanted) {
      return KeyCodeOf(static_cast<KeyIndex>(index));
    }
  }
  return 0;
}

QString ListName(int position) {
  const KeyInfo* info = FindListRecord(position);
  return info == nullptr ? QString() : CutName(DisplayName(*info));
}

KeyCode ListCode(int position) {
  const KeyInfo* info = FindListRecord(position);
  // The record's index is recovered from its address within kKeyInfoTable.
  return info == nullptr ? 0 : KeyCodeOf(static_cast<KeyIndex>(info - kKeyInfoTable.data()));
}

int ListPositionOf(KeyCode code) {
  // There is no range check here. Empty records give kEmptyListPosition, which FindListRecord
  // refuses.
  return KeyInfoOf(code).list_position;
}

}  // namespace tarvik::keys
