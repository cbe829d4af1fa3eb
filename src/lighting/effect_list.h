// The lighting effects the keyboard offers (the configuration block's effect list) as the
// effect chooser lists them, with their names from the skin.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "profiles/config_block.h"

namespace tarvik::lighting {

inline constexpr std::size_t kEffectSlots = profiles::kConfigEffectSlots;  // 32
using EffectList = std::array<uint8_t, kEffectSlots>;

// One row of the chooser: its position in the chooser is the chooser index.
struct EffectItem {
  int effect = 0;
  QString name;
  friend bool operator==(const EffectItem&, const EffectItem&) = default;
};

EffectList EffectListOf(const profiles::ConfigBlock& block);

// One item per non-zero slot, in slot order, named from the skin's layout file: section "Mode1"
// for language 1, "Mode" otherwise, the effect number in decimal as the key. An effect without
// a name there (or no skin file) is named by its number.
std::vector<EffectItem> ChooserItemsOf(const EffectList& list, const QString& main_skin_file,
                                       int language);

// The chooser index of the first row showing the effect, or -1.
int ChooserIndexOf(const std::vector<EffectItem>& items, int effect);

bool Contains(const EffectList& list, int effect);

// The chooser row that a typed effect names: its number in decimal, or its name without regard
// to case, whole or as the start of one row's name only. `ambiguous` when a start fits rows of
// several effects; index -1 when nothing fits.
struct EffectMatch {
  int index = -1;
  bool ambiguous = false;
};
EffectMatch FindEffect(const std::vector<EffectItem>& items, QStringView typed);

}  // namespace tarvik::lighting
