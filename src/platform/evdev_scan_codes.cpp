// evdev key codes to key codes (set-1 scan codes, +0x100 for E0 keys). The keys 1..83 of the
// PC keyboard have their set-1 code as evdev code, except Num Lock, which the key tables name
// 0x145 as Windows reports it. Only keys that have a record in the key tables are listed.
#include <linux/input-event-codes.h>

#include <array>

#include "platform/native_key_tables.h"

namespace tarvik::platform::detail {
namespace {

constexpr uint16_t kLastPcEvdevKey = KEY_KPDOT;
constexpr keys::KeyCode kNumLock = 0x145;

// clang-format off
constexpr EvdevKey kBeyondThePcBlock[] = {
    {KEY_102ND, 0x056},          {KEY_F11, 0x057},           {KEY_F12, 0x058},
    {KEY_RO, 0x073},             {KEY_HENKAN, 0x079},        {KEY_KATAKANAHIRAGANA, 0x070},
    {KEY_MUHENKAN, 0x07B},       {KEY_KPENTER, 0x11C},       {KEY_RIGHTCTRL, 0x11D},
    {KEY_KPSLASH, 0x135},        {KEY_SYSRQ, 0x137},         {KEY_RIGHTALT, 0x138},
    {KEY_HOME, 0x147},           {KEY_UP, 0x148},            {KEY_PAGEUP, 0x149},
    {KEY_LEFT, 0x14B},           {KEY_RIGHT, 0x14D},         {KEY_END, 0x14F},
    {KEY_DOWN, 0x150},           {KEY_PAGEDOWN, 0x151},      {KEY_INSERT, 0x152},
    {KEY_DELETE, 0x153},         {KEY_MUTE, 0x120},          {KEY_VOLUMEDOWN, 0x12E},
    {KEY_VOLUMEUP, 0x130},       {KEY_POWER, 0x15E},         {KEY_PAUSE, 0x045},
    {KEY_KPCOMMA, 0x07E},        {KEY_HANGEUL, 0x072},       {KEY_HANJA, 0x071},
    {KEY_YEN, 0x07D},            {KEY_LEFTMETA, 0x15B},      {KEY_RIGHTMETA, 0x15C},
    {KEY_COMPOSE, 0x15D},        {KEY_STOP, 0x168},          {KEY_CALC, 0x121},
    {KEY_SLEEP, 0x15F},          {KEY_WAKEUP, 0x163},        {KEY_MAIL, 0x16C},
    {KEY_BOOKMARKS, 0x166},      {KEY_COMPUTER, 0x16B},      {KEY_BACK, 0x16A},
    {KEY_FORWARD, 0x169},        {KEY_NEXTSONG, 0x119},      {KEY_PLAYPAUSE, 0x122},
    {KEY_PREVIOUSSONG, 0x110},   {KEY_STOPCD, 0x124},        {KEY_CONFIG, 0x16D},
    {KEY_HOMEPAGE, 0x132},       {KEY_REFRESH, 0x167},       {KEY_F13, 0x064},
    {KEY_SEARCH, 0x165},         {KEY_MEDIA, 0x16D},
};
// clang-format on

constexpr size_t kEvdevKeyCount = kLastPcEvdevKey + std::size(kBeyondThePcBlock);

constexpr std::array<EvdevKey, kEvdevKeyCount> BuildEvdevKeys() {
  std::array<EvdevKey, kEvdevKeyCount> rows{};
  for (uint16_t evdev = 1; evdev <= kLastPcEvdevKey; ++evdev)
    rows[evdev - 1] = {evdev, evdev == KEY_NUMLOCK ? kNumLock : evdev};
  size_t next = kLastPcEvdevKey;
  for (const EvdevKey& row : kBeyondThePcBlock)
    rows[next++] = row;
  return rows;
}
constexpr std::array<EvdevKey, kEvdevKeyCount> kEvdevKeys = BuildEvdevKeys();

// Indexed by evdev code; all listed codes are below KEY_MEDIA + 1.
constexpr size_t kEvdevTableSize = KEY_MEDIA + 1;
constexpr std::array<keys::KeyCode, kEvdevTableSize> BuildEvdevTable() {
  std::array<keys::KeyCode, kEvdevTableSize> table{};
  for (const EvdevKey& row : kEvdevKeys)
    table[row.evdev] = row.code;
  return table;
}
constexpr std::array<keys::KeyCode, kEvdevTableSize> kEvdevTable = BuildEvdevTable();

}  // namespace

std::span<const EvdevKey> EvdevKeys() {
  return kEvdevKeys;
}

keys::KeyCode KeyCodeOfEvdev(uint32_t evdev) {
  return evdev < kEvdevTable.size() ? kEvdevTable[evdev] : 0;
}

}  // namespace tarvik::platform::detail
