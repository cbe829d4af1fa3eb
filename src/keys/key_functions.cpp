/*
 * Fixed tables of the eighteen media functions and the eight modifier keys, with lookups that turn
 * a consumer usage into a media index and turn an index into a display name through the language
 * texts. The name lookups range-check their index and return an empty string when it is out of
 * range, so the -1 from MediaIndexOfUsage can be passed straight to MediaFunctionName.
 */
#include "keys/key_functions.h"

#include <string>

#include "text/language_texts.h"

namespace tarvik::keys {

const std::array<MediaFunction, kMediaFunctionCount> kMediaFunctions = {{
    {"MEDIA_PALYER_1", 0x16D, 0x183},
    {"MEDIA_PALY_PAUSE_2", 0x122, 0x0CD},
    {"MEDIA_STOP_PALY_3", 0x124, 0x0B7},
    {"MEDIA_PREV_TRACK_4", 0x110, 0x0B6},
    {"MEDIA_Next_TRACK_5", 0x119, 0x0B5},
    {"MEDIA_V_LOW_6", 0x12E, 0x0EA},
    {"MEDIA_V_ADD_7", 0x130, 0x0E9},
    {"MEDIA_MUTE_8", 0x120, 0x0E2},
    {"MEDIA_WWW_HOME_9", 0x132, 0x223},
    {"MEDIA_WWW_REFRESH_10", 0x167, 0x227},
    {"MEDIA_WWW_STOP_11", 0x168, 0x226},
    {"MEDIA_WWW_BACK_12", 0x16A, 0x224},
    {"MEDIA_WWW_FORWARD_13", 0x169, 0x225},
    {"MEDIA_WWW_FAVORITE_14", 0x166, 0x22A},
    {"MEDIA_WWW_SEARCH_15", 0x165, 0x221},
    {"MEDIA_MY_PC_16", 0x16B, 0x194},
    {"MEDIA_CALC_17", 0x121, 0x192},
    {"MEDIA_MAIL_18", 0x16C, 0x18A},
}};

// Entries run in bit order. KeyCodeOfModifierBits scans them first to last, so in a mask with
// several bits the lowest bit wins: mask 0x22 gives Shift 0x02A.
const std::array<ModifierKey, 8> kModifierKeys = {{
    {0x01, 0x01D},  // Ctrl
    {0x02, 0x02A},  // Shift
    {0x04, 0x038},  // Alt
    {0x08, 0x15B},  // Win
    {0x10, 0x11D},  // Right Ctrl
    {0x20, 0x036},  // Right Shift
    {0x40, 0x138},  // Right Alt
    {0x80, 0x15C},  // Right Win
}};

// A linear search in table order: the first entry with the usage wins, and -1 comes back when no
// entry has it.
int MediaIndexOfUsage(uint16_t consumer_usage) {
  for (int i = 0; i < kMediaFunctionCount; ++i) {
    if (kMediaFunctions[i].consumer_usage == consumer_usage) return i;
  }
  return -1;
}

QString MediaFunctionName(int index) {
  if (index < 0 || index >= kMediaFunctionCount) return {};
  return text::Text(kMediaFunctions[index].language_key);
}

QString KeyFunctionName(int index) {
  if (index < 0 || index >= kKeyFunctionCount) return {};
  // Language keys are numbered from 1, so index 0 reads FUNC_KEY_DESC1 and index 10 reads
  // FUNC_KEY_DESC11.
  return text::Text("FUNC_KEY_DESC" + std::to_string(index + 1));
}

}  // namespace tarvik::keys
