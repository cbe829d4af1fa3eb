// Feeds arbitrary bytes to the readers of the user colour files as a .userd file's content:
// every value must come out in range whatever the file holds, and a key colour written back
// must read back as written.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "lighting/colour_slots.h"
#include "lighting/user_colour_files.h"

using namespace tarvik::lighting;
using tarvik::platform::IniDocument;

// One input makes about 600 small allocations (a QString for every lookup of 10 modes and 107
// keys). AddressSanitizer keeps freed memory in quarantine, 256 MB by default; with its red
// zones that is close to 1 GB of resident memory after some ten thousand inputs, which looked
// like a leak (there is none: without the quarantine the fuzzer stays at 50 MB). A smaller
// quarantine still catches a use after free within the last few thousand inputs.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  IniDocument file = IniDocument::FromBytes(
      QByteArrayView(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));

  const int mode = CurrentUserModeOf(file);
  if (mode < 0 || mode >= kUserModes) std::abort();
  for (const QString& name : UserModeNamesOf(file)) {
    if (name.size() > tarvik::platform::kIniValueMaxUnits) std::abort();
  }
  for (int m = 0; m < kUserModes; ++m) {
    const UserModeSettings settings = SettingsOf(file, m);
    if (settings.tool != 0 && settings.tool != 1) std::abort();
    if (settings.base > 0xFFFFFF || settings.paint > 0xFFFFFF) std::abort();
  }
  for (int k = 0; k < kPaintableKeys; ++k) {
    if (KeyColourOf(file, mode, SlotOfKey(k)).colour > 0xFFFFFF) std::abort();
  }

  // The same text as one value: the colour parser never accepts what it cannot write back.
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes),
                                         static_cast<qsizetype>(std::min<std::size_t>(size, 64)));
  if (const auto colour = ParseColour(text)) {
    if (ParseColour(FormatColour(*colour)) != colour) std::abort();
  }

  // A key written over whatever the file holds reads back as written.
  const KeyColour key{MakeColour(size > 0 ? bytes[0] : 0, 7, 9), size % 2 == 0};
  if (file.SetValue(ModeSection(mode), QString::number(SlotOfKey(0)), KeyColourText(key))) {
    if (KeyColourOf(file, mode, SlotOfKey(0)) != key) std::abort();
  }
  return 0;
}
