/*
 * Pairs each key button of the keyboard picture with its control id and the key it shows, and
 * converts key codes to and from skin keys. ButtonIndexOfControl maps a window control back to its
 * button by linear search. SkinKeyOf writes the key index as three hex digits, and
 * KeyCodeOfSkinKey reads exactly that form back.
 */
#include "keys/keyboard_picture.h"

namespace tarvik::keys {

// In button index order; the per-key colour maps follow the same order.
const std::array<KeyButton, kKeyButtonCount> kKeyButtons = {{
    {1058, 0x01E},  // 0
    {1075, 0x030},  // 1
    {1073, 0x02E},  // 2
    {1060, 0x020},  // 3
    {1046, 0x012},  // 4
    {1061, 0x021},  // 5
    {1062, 0x022},  // 6
    {1063, 0x023},  // 7
    {1051, 0x017},  // 8
    {1064, 0x024},  // 9
    {1065, 0x025},  // 10
    {1066, 0x026},  // 11
    {1077, 0x032},  // 12
    {1076, 0x031},  // 13
    {1052, 0x018},  // 14
    {1053, 0x019},  // 15
    {1044, 0x010},  // 16
    {1047, 0x013},  // 17
    {1059, 0x01F},  // 18
    {1048, 0x014},  // 19
    {1050, 0x016},  // 20
    {1074, 0x02F},  // 21
    {1045, 0x011},  // 22
    {1072, 0x02D},  // 23
    {1049, 0x015},  // 24
    {1071, 0x02C},  // 25
    {1030, 0x002},  // 26
    {1031, 0x003},  // 27
    {1032, 0x004},  // 28
    {1033, 0x005},  // 29
    {1034, 0x006},  // 30
    {1035, 0x007},  // 31
    {1036, 0x008},  // 32
    {1037, 0x009},  // 33
    {1038, 0x00A},  // 34
    {1039, 0x00B},  // 35
    {1070, 0x01C},  // 36
    {1022, 0x001},  // 37
    {1043, 0x00E},  // 38
    {1056, 0x00F},  // 39
    {1090, 0x039},  // 40
    {1040, 0x00C},  // 41
    {1041, 0x00D},  // 42
    {1054, 0x01A},  // 43
    {1055, 0x01B},  // 44
    {1042, 0x02B},  // 45
    {1067, 0x027},  // 46
    {1068, 0x028},  // 47
    {1029, 0x029},  // 48
    {1078, 0x033},  // 49
    {1079, 0x034},  // 50
    {1080, 0x073},  // 51
    {1010, 0x03B},  // 52
    {1011, 0x03C},  // 53
    {1012, 0x03D},  // 54
    {1013, 0x03E},  // 55
    {1014, 0x03F},  // 56
    {1015, 0x040},  // 57
    {1023, 0x041},  // 58
    {1024, 0x042},  // 59
    {1025, 0x043},  // 60
    {1026, 0x044},  // 61
    {1027, 0x057},  // 62
    {1028, 0x058},  // 63
    {1091, 0x137},  // 64
    {1093, 0x045},  // 65
    {1094, 0x152},  // 66
    {1097, 0x153},  // 67
    {1095, 0x147},  // 68
    {1098, 0x14F},  // 69
    {1096, 0x149},  // 70
    {1099, 0x151},  // 71
    {1103, 0x148},  // 72
    {1101, 0x150},  // 73
    {1100, 0x14B},  // 74
    {1102, 0x14D},  // 75
    {1092, 0x046},  // 76
    {1069, 0x03A},  // 77
    {1088, 0x15D},  // 78
    {1083, 0x01D},  // 79
    {1089, 0x11D},  // 80
    {1082, 0x02A},  // 81
    {1081, 0x036},  // 82
    {1085, 0x038},  // 83
    {1086, 0x138},  // 84
    {1084, 0x15B},  // 85
    {1087, 0x15C},  // 86
    {1115, 0x04F},  // 87
    {1116, 0x050},  // 88
    {1117, 0x051},  // 89
    {1112, 0x04B},  // 90
    {1113, 0x04C},  // 91
    {1114, 0x04D},  // 92
    {1108, 0x047},  // 93
    {1109, 0x048},  // 94
    {1110, 0x049},  // 95
    {1120, 0x052},  // 96
    {1104, 0x145},  // 97
    {1118, 0x11C},  // 98
    {1119, 0x053},  // 99
    {1105, 0x135},  // 100
    {1106, 0x037},  // 101
    {1107, 0x04A},  // 102
    {1111, 0x04E},  // 103
    {1207, 0x056},  // 104
    {1208, 0x035},  // 105
}};

// The first match wins. Controls that are not key buttons return -1, and that includes the G
// buttons and the Fn button.
ButtonIndex ButtonIndexOfControl(int control_id) {
  for (int i = 0; i < kKeyButtonCount; ++i) {
    if (kKeyButtons[i].control_id == control_id) return i;
  }
  return -1;
}

QString SkinKeyOf(KeyCode code) {
  // The index is written with width 3, base 16 and zero fill, then the whole string is
  // upper-cased, which leaves the prefix as it is: index 0x1C gives KEY_01C.
  return QStringLiteral("KEY_%1").arg(KeyIndexOf(code), 3, 16, QLatin1Char('0')).toUpper();
}

KeyCode KeyCodeOfSkinKey(QStringView skin_key) {
  constexpr QStringView kPrefix = u"KEY_";
  constexpr qsizetype kDigits = 3;
  // Exactly seven characters with the prefix in any case are required, so KEY_3B and KEY_003B are
  // refused.
  if (skin_key.size() != kPrefix.size() + kDigits ||
      !skin_key.startsWith(kPrefix, Qt::CaseInsensitive)) {
    return 0;
  }
  unsigned index = 0;
  // A hand-written hex parse that accepts only 0-9 and a-f in either case. Signs, blanks or a 0x
  // prefix give 0.
  for (const QChar c : skin_key.mid(kPrefix.size())) {
    const char16_t lower = c.toLower().unicode();
    unsigned digit = 0;
    if (lower >= u'0' && lower <= u'9') {
      digit = lower - u'0';
    } else if (lower >= u'a' && lower <= u'f') {
      digit = lower - u'a' + 10;
    } else {
      return 0;
    }
    index = index * 16 + digit;
  }
  // Three hex digits reach 0xFFF, and anything above 0xFF returns 0: KEY_100 gives no key.
  return index > 0xFF ? 0 : KeyCodeOf(static_cast<KeyIndex>(index));
}

}  // namespace tarvik::keys
