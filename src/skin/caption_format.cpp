/*
 * Maps the skin's caption flags to Qt text flags. kRight wins over kCenter, and vertical placement
 * counts only on a single line. Multi-line text is always top-aligned and wraps only with
 * kWordBreak.
 */
#include "skin/caption_format.h"

#include <Qt>

namespace tarvik::skin {

int QtTextFlags(int format) {
  int flags = 0;
  if (format & caption::kRight) {
    flags |= Qt::AlignRight;
  } else if (format & caption::kCenter) {
    flags |= Qt::AlignHCenter;
  } else {
    flags |= Qt::AlignLeft;
  }
  if (format & caption::kSingleLine) {
    flags |= Qt::TextSingleLine;
    if (format & caption::kBottom) {
      flags |= Qt::AlignBottom;
    } else if (format & caption::kVCenter) {
      flags |= Qt::AlignVCenter;
    } else {
      flags |= Qt::AlignTop;
    }
  } else {
    flags |= Qt::AlignTop;
    if (format & caption::kWordBreak) flags |= Qt::TextWordWrap;
  }
  // Example: kDefault (0x25) gives AlignHCenter, TextSingleLine, AlignVCenter and
  // TextShowMnemonic.
  if (!(format & caption::kNoPrefix)) flags |= Qt::TextShowMnemonic;
  return flags;
}

}  // namespace tarvik::skin
