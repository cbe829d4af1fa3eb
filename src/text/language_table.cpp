/*
 * Holds the fixed table of slot keys in reading order, each with its built-in text and a flag that
 * marks main window captions, and answers lookups on it. A slot number is a row's position in the
 * table, so one number names the key, its built-in text and its place in the text store. SlotKeys
 * exposes the rows in order without their texts. SlotIndex finds a key's slot by binary search
 * over slot numbers sorted by key, built on the first lookup. MainTooltipKeys and DirectKeys are
 * plain key lists kept beside the table.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "text/language_keys.h"
#include "text/language_slots.h"

namespace tarvik::text {
namespace {

// One row of the table. SlotIndex matches the key exactly and with case, so a key must be looked
// up with the case it has here. The text stays UTF-16 until BuiltInTextAt turns it into a QString.
struct Entry {
  std::string_view key;
  std::u16string_view text;
  // True only for the last eight rows, the main window captions. LoadMainCaptionTexts fills those
  // rows, and LoadLanguageTexts skips them.
  bool main_caption;
};

// Reading order. Texts with trailing blanks, misspellings and the full-width comma are kept as
// the language file's authors wrote them: the shipped English section matches them.
constexpr Entry kEntries[] = {
    // Macros
    {"MACRO_ACTION_RECORD_DELAY", u"RecordDelay", false},
    {"MACRO_NEW_PREFIX", u"Macro", false},
    {"MACRO_ERR_MAX", u"The maximum number of macro: %d   ", false},
    {"MACRO_ERR_SAME", u"Same macro name!   ", false},
    {"MACRO_ERR_NAME_SYSTEM", u"This macro is used in the system! ", false},
    {"MACRO_DEFAULT_NAME", u"Empty Macro", false},
    {"MACRO_ERR_RECORD", u"Recording failed, please record the macro again. ", false},
    {"MACRO_KEYS_TISHI", u"hello world", false},
    {"MACRO_ACTION_TISHI", u"hello world", false},
    {"MACRO_DELAY_MS", u"hello world", false},
    {"MACRO_ACTION_CLEAR_CONFIRM", u"Really need to clear the macro action? ", false},
    {"MACRO_ACTION_ERR_MODIFY", u"You can not edit, use the macro record button. ", false},
    {"MACRO_ACTION_ERR_DELAY_MIN", u"Minimum delay time is: %d(ms) ", false},
    {"MACRO_ACTION_ERR_DELAY_MAX", u"Maximum delay time is: %d(ms) ", false},
    {"MACRO_ACTION_RECORD", u"Record", false},
    {"MACRO_ACTION_STOP_RECORD", u"Stop Record", false},
    {"EXTRA_MACRO_TOO_LONG",
     u"Macro space exceeds the hardware space.\r\n Please reduce the number of macros or macro "
     u"action number，and then download.",
     false},
    // Key names
    {"UNKNOWN_KEY", u"Unknown Key: %03x", false},
    {"MEDIA_PALYER_1", u"Hello world", false},
    {"MEDIA_PALY_PAUSE_2", u"Hello world", false},
    {"MEDIA_STOP_PALY_3", u"Hello world", false},
    {"MEDIA_PREV_TRACK_4", u"Hello world", false},
    {"MEDIA_Next_TRACK_5", u"Hello world", false},
    {"MEDIA_V_LOW_6", u"Hello world", false},
    {"MEDIA_V_ADD_7", u"Hello world", false},
    {"MEDIA_MUTE_8", u"Hello world", false},
    {"MEDIA_WWW_HOME_9", u"Hello world", false},
    {"MEDIA_WWW_REFRESH_10", u"Hello world", false},
    {"MEDIA_WWW_STOP_11", u"Hello world", false},
    {"MEDIA_WWW_BACK_12", u"Hello world", false},
    {"MEDIA_WWW_FORWARD_13", u"Hello world", false},
    {"MEDIA_WWW_FAVORITE_14", u"Hello world", false},
    {"MEDIA_WWW_SEARCH_15", u"Hello world", false},
    {"MEDIA_MY_PC_16", u"Hello world", false},
    {"MEDIA_CALC_17", u"Hello world", false},
    {"MEDIA_MAIL_18", u"Hello world", false},
    {"FUNC_KEY_DESC1", u"Open", false},
    {"FUNC_KEY_DESC2", u"New", false},
    {"FUNC_KEY_DESC3", u"Undo", false},
    {"FUNC_KEY_DESC4", u"Save", false},
    {"FUNC_KEY_DESC5", u"Copy", false},
    {"FUNC_KEY_DESC6", u"Cut", false},
    {"FUNC_KEY_DESC7", u"Paste", false},
    {"FUNC_KEY_DESC8", u"Find", false},
    {"FUNC_KEY_DESC9", u"Select All", false},
    {"FUNC_KEY_DESC10", u"Zoom-", false},
    {"FUNC_KEY_DESC11", u"Zoom+", false},
    // Key assignment
    {"APPLY_PROMPT", u"Apply the settings to the keyboard?", false},
    {"MACRO_DELETE_CONFIRM_OF_KEYS",
     u"Detect some key points to set this macro, \n  really need to remove this macro?  ", false},
    {"KEY_PROMPT", u"Press a key", false},
    {"KEY_PROMPT_SET", u"Keys, Set: ", false},
    {"KEY_PROMPT_SINGLE", u"Key(", false},
    {"KEY_PROMPT_MACRO", u"Macro(", false},
    {"KEY_PROMPT_MEDIA", u"Media(", false},
    {"KEY_PROMPT_FUNCTION", u"Function(", false},
    // Profiles
    {"DEFAULT_PROFILE_NAME", u"<Default Profile>", false},
    {"PROFILE_SELECT_PROMPT", u"Whether to save the profile settings made?", false},
    {"PROFILE_SEELCT_PROMPT2",
     u"When fast switch scene mode, you must first close the editor dialog box.", false},
    {"PROFILE_SELECT_PROMPT3", u"Please select a profile first.", false},
    {"PROFILE_LOAD_PROMPT", u"Load the selected profile?", false},
    {"PROFILE_CHECK_PROMPT", u"Please check the profile file.", false},
    {"PROFILE_FORMAT_ERROR", u"wrong file format, revert to the default values: \n  %s", false},
    // The leading backslash is part of the text as it was always shipped.
    {"PROFILE_NEW", u"\\The new contextual  mode", false},
    {"PROFILE_TIP", u"The current contextual  mode: ", false},
    {"PROFILE_EDITING", u"Editing", false},
    {"EXTRA_PROFILE_SPACE_TIGHT",
     u"shortage of hardware space, cancelled the macro name of storage.", false},
    // Firmware update (never shown)
    {"MAIN_UPDATE_ERROR_TEXT", u"固件升级失败！", false},
    {"MAIN_BOOT_ERROR_TEXT", u"进入升级模式失败！", false},
    {"MAIN_SHELL_ERROR_TEXT", u"升级程序启动失败", false},
    {"MAIN_UPDATE_BACKUP_OK", u"备份成功", false},
    {"MAIN_UPDATE_BACKUP_NG", u"备份失败！", false},
    // Main window
    {"KEYBOARD_TRAY_DESC", u"Pandrel", false},
    {"MAIN_CAPTION", u"Gaming Keyboard Settings", false},
    {"MAIN_HELP_PROMPT", u"Help", false},
    {"MAIN_MINIMIZE_PROMPT", u"Minimize", false},
    {"MAIN_MENU_PROMPT", u"Menu", false},
    {"MAIN_CLOSE_PROMPT", u"Close", false},
    {"MAIN_BUTTON_KORVEN_VER", u"", false},
    {"MAIN_PROMPT_DEFAULT", u"Do you want to restore the default settings?", false},
    {"MAIN_PROMPT_INPORT", u"File format error, import failed! ", false},
    {"MAIN_PROMPT_DRIVER_TEXT", u"The keyboard driver is not installed correctly.", false},
    {"MAIN_PROMPT_DRIVER_TITLE", u"Driver", false},
    {"MAIN_SWITCH_FUNCTION_TEXT", u"Switch to the color keys mode", false},
    {"MAIN_SWITCH_COLOR_TEXT", u"Switch to the function keys mode", false},
    {"MAIN_DEFAULT_MATRIX_PROMPT", u"Reads the default keyboard layout failure", false},
    {"MAIN_NO_DEVICE_PROMPT", u"Device is not detected，the key settings can not be displayed! ",
     false},
    // Failures the program reports beyond the texts it always had.
    {"MAIN_WRITE_FAILED",
     u"The keyboard could not be written. Your settings are kept: press Apply to try again.",
     false},
    {"MAIN_EXPORT_FAILED", u"The profile file could not be written: %s", false},
    // The key assignment dialog's page texts, tooltips and memory meter.
    {"COMPOSITE_KEY_TITLE", u"Give this key the function of another key", false},
    {"COMPOSITE_KEY_HINT",
     u"Press the key it should send, or click it on the on-screen keyboard. Media keys keep "
     u"working here.",
     false},
    {"COMPOSITE_MACRO_NAME", u"Macro", false},
    {"COMPOSITE_CYCLES", u"Repeat", false},
    {"COMPOSITE_RECORD_DELAY", u"Record delays", false},
    {"COMPOSITE_RECORD_DELAY_HINT", u"Off: 50 ms between steps", false},
    {"COMPOSITE_MEDIA_TITLE", u"Choose the media function this key performs", false},
    {"COMPOSITE_FUNCTION_TITLE", u"Choose the editing function this key performs", false},
    {"COMPOSITE_MEMORY_USE", u"Macro memory: %d bytes used, %d left", false},
    {"COMPOSITE_MEMORY_FULL", u"Macro memory full: %d bytes more than the keyboard holds", false},
    {"COMPOSITE_OSK_TIP", u"Open the on-screen keyboard", false},
    {"COMPOSITE_CLEAR_TIP", u"Restore the default functiong of buttons", false},
    {"COMPOSITE_SETTING_NOT_SAVED",
     u"The record-delay setting could not be saved; it holds until this window closes.", false},
    // The profile dialog's column headers and what it reports.
    {"PROFILE_COLUMN_ACTIVE", u"Active", false},
    {"PROFILE_COLUMN_NAME", u"Name", false},
    {"PROFILE_COLUMN_PATH", u"Path", false},
    {"PROFILE_NO_ONBOARD",
     u"Only the first three rows stand for the keyboard's on-board profiles; this row cannot be "
     u"activated.",
     false},
    {"PROFILE_NAME_REFUSED",
     u"A profile file cannot be named %s. A name must not be empty, . or .., begin or end with a "
     u"blank, or hold any of / \\ : * ? < > | or a double quote.",
     false},
    {"PROFILE_FILE_EXISTS",
     u"This file exists already: %s. Choose another name for the new profile.", false},
    {"PROFILE_NEW_FAILED", u"The new profile file could not be written: %s", false},
    {"PROFILE_NOT_LISTED", u"This file is not a valid profile file and was not added: %s", false},
    {"PROFILE_LIST_NOT_SAVED", u"The profile list could not be saved in the program's settings.",
     false},
    // Main window captions
    {"PROFILE_1", u"hello", true},
    {"PROFILE_2", u"hello", true},
    {"PROFILE_3", u"hello", true},
    {"PROFILE_MACRO", u"hello", true},
    {"PROFILE_DEFAULT", u"hello", true},
    {"PROFILE_OK", u"hello", true},
    {"PROFILE_CANCLE", u"hello", true},
    {"PROFILE_APPLY", u"hello", true},
};

// Every valid slot number is below this count; SlotCount reports it.
constexpr std::size_t kCount = std::size(kEntries);

// Copies each row's key and caption flag, in the same order, into the public SlotKey form and
// leaves the texts out.
constexpr std::array<SlotKey, kCount> MakeSlotKeys() {
  std::array<SlotKey, kCount> keys{};
  for (std::size_t i = 0; i < kCount; ++i)
    keys[i] = {kEntries[i].key, kEntries[i].main_caption};
  return keys;
}
// A constexpr variable forces MakeSlotKeys to run during compilation, so SlotKeys views static
// data that needs no set-up and stays valid for the whole run.
constexpr std::array<SlotKey, kCount> kSlotKeys = MakeSlotKeys();

// These three keys also have rows of their own. LoadLanguageTexts fills them, and
// LoadMainCaptionTexts fills them once more from the same file section.
constexpr std::string_view kTooltipKeys[] = {"MAIN_MINIMIZE_PROMPT", "MAIN_MENU_PROMPT",
                                             "MAIN_CLOSE_PROMPT"};

// None of these keys has a row, so SlotIndex gives nothing for them and Text returns a null string
// for each.
constexpr std::string_view kDirectKeys[] = {"MENU_1",  "MENU_2",         "MENU_3",
                                            "MENU_4",  "MENU_11",        "MENU_22",
                                            "MENU_33", "GUANYU_JIESHAO", "GUANYU_BANQUAN"};

// Slot numbers sorted by key, for lookups by name.
const std::array<std::size_t, kCount>& SortedIndex() {
  // Built once, by a lambda called right away. C++ initialises a function-local static only once,
  // even when several threads reach it together, so concurrent first lookups all see one finished
  // index.
  static const std::array<std::size_t, kCount> index = [] {
    std::array<std::size_t, kCount> sorted{};
    for (std::size_t i = 0; i < kCount; ++i)
      sorted[i] = i;
    // Sorts by byte order, as std::string_view compares. Uppercase letters come before lowercase
    // ones, and a key comes before any longer key it begins, so KEY_PROMPT precedes
    // KEY_PROMPT_FUNCTION. The lookup must use this same comparison.
    std::sort(sorted.begin(), sorted.end(),
              [](std::size_t a, std::size_t b) { return kEntries[a].key < kEntries[b].key; });
    return sorted;
  }();
  return index;
}

}  // namespace

// The span follows reading order, the order in which both loaders walk the rows.
std::span<const SlotKey> SlotKeys() {
  return kSlotKeys;
}

std::span<const std::string_view> MainTooltipKeys() {
  return kTooltipKeys;
}

std::span<const std::string_view> DirectKeys() {
  return kDirectKeys;
}

// The binary search takes about log2 of the slot count comparisons, with no copy of the table.
std::optional<std::size_t> SlotIndex(std::string_view key) {
  const auto& index = SortedIndex();
  // lower_bound finds the first sorted slot whose key is not less than the key asked for. It
  // compares a row's key with the bare key, so no Entry has to be built.
  const auto it =
      std::lower_bound(index.begin(), index.end(), key,
                       [](std::size_t i, std::string_view k) { return kEntries[i].key < k; });
  // lower_bound only gives the place where the key would go, so a match is checked. An absent key
  // such as MENU_1 lands on the next larger key, or past the end, and fails here.
  if (it == index.end() || kEntries[*it].key != key) return std::nullopt;
  // The value returned is the row's position in kEntries, not its place in the sorted index.
  return *it;
}

std::size_t SlotCount() {
  return kCount;
}

// The slot must be below SlotCount, because the row is indexed without a check. The text store
// starts with these texts and goes back to them on reset.
QString BuiltInTextAt(std::size_t slot) {
  const std::u16string_view text = kEntries[slot].text;
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString BuiltInText(std::string_view key) {
  const auto slot = SlotIndex(key);
  // A key without a row gives QString(), which is null as well as empty. A caller that tests
  // isNull can therefore tell it apart from a row whose built-in text is empty, such as
  // MAIN_BUTTON_KORVEN_VER.
  return slot ? BuiltInTextAt(*slot) : QString();
}

}  // namespace tarvik::text
