// A key of the light grid as it is typed: its name as the window shows it ("A", "F12", "Num7",
// any case, blanks optional), its skin key ("KEY_01E"), its button number 0..105, or "fn".
#pragma once

#include <optional>
#include <string>

namespace tarvik::ctl {

// The control id of the key's button; nullopt when the text names no key of the picture.
[[nodiscard]] std::optional<int> PaintableKeyControl(const std::string& text);

// For messages: what PaintableKeyControl takes.
inline constexpr char kKeyForms[] =
    "a key (give its name: A, F12, Num7; its skin key: KEY_01E; its button number 0 to 105; "
    "or fn)";

}  // namespace tarvik::ctl
