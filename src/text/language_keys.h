// The language keys that have a text slot, in the order they are read from the language file,
// with their built-in texts.
#pragma once

#include <QString>
#include <span>
#include <string_view>

namespace tarvik::text {

struct SlotKey {
  std::string_view key;
  // Texts that come before the main window: read by LoadLanguageTexts.
  // Main window captions (group G) are read by LoadMainCaptionTexts instead.
  bool main_caption;
};

// Every slot key, in reading order (groups A to F, then the main window captions).
std::span<const SlotKey> SlotKeys();

// The text a slot holds before loading; an empty text for a key without a slot.
QString BuiltInText(std::string_view key);

// The three main window tooltips, read once more together with the captions.
std::span<const std::string_view> MainTooltipKeys();

// Keys without a slot, read each time their menu or dialog is shown.
std::span<const std::string_view> DirectKeys();

}  // namespace tarvik::text
