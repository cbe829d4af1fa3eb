/*
 * Turns typed text into a light-grid control id by trying, in this order, the word fn, a button
 * number, a skin key and a key name; the first form that matches wins. Digits within the button
 * range are therefore always read as a button number, before any name.
 */
#include "key_argument.h"

#include <QString>
#include <charconv>

#include "keys/key_codes.h"
#include "keys/keyboard_picture.h"
#include "lighting/colour_slots.h"

namespace tarvik::ctl {
namespace {

// The whole text must be decimal digits within 0..kKeyButtonCount-1. from_chars takes no leading
// blank or "+", so " 5", "+5" and "5a" all fail, and "-1" parses but fails the range.
std::optional<int> ButtonNumber(const std::string& text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 0 || value >= keys::kKeyButtonCount) return std::nullopt;
  return value;
}

// Code 0 means no key. Otherwise the first button in the table with that code gives the control
// id.
std::optional<int> ControlOfCode(keys::KeyCode code) {
  if (code == 0) return std::nullopt;
  for (const keys::KeyButton& button : keys::kKeyButtons) {
    if (button.code == code) return button.control_id;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> PaintableKeyControl(const std::string& text) {
  const QString typed = QString::fromStdString(text);
  if (typed.compare(QStringLiteral("fn"), Qt::CaseInsensitive) == 0) {
    return lighting::kFnControlId;
  }
  if (const auto number = ButtonNumber(text)) {
    return keys::kKeyButtons[static_cast<std::size_t>(*number)].control_id;
  }
  if (const auto control = ControlOfCode(keys::KeyCodeOfSkinKey(typed))) return control;
  return ControlOfCode(keys::KeyCodeOfName(typed));
}

}  // namespace tarvik::ctl
