/*
 * Reads the effect list out of a configuration block, turns it into chooser rows named from the
 * skin file, and finds rows by effect number or by typed text. Chooser indices are positions in
 * the vector ChooserItemsOf returns, so ChooserIndexOf and FindEffect results hold only for that
 * same vector.
 */
#include "lighting/effect_list.h"

#include <algorithm>

#include "platform/ini_document.h"

namespace tarvik::lighting {

EffectList EffectListOf(const profiles::ConfigBlock& block) {
  EffectList list{};
  // The list is the kEffectSlots bytes starting at kConfigEffectListStart. Zero bytes stay in the
  // list and are skipped only when the rows are built.
  std::copy_n(block.begin() + profiles::kConfigEffectListStart, kEffectSlots, list.begin());
  return list;
}

std::vector<EffectItem> ChooserItemsOf(const EffectList& list, const QString& main_skin_file,
                                       int language) {
  const platform::IniDocument skin = platform::IniDocument::Load(main_skin_file);
  const QString section = language == 1 ? QStringLiteral("Mode1") : QStringLiteral("Mode");
  std::vector<EffectItem> items;
  for (const uint8_t effect : list) {
    if (effect == 0) continue;
    const QString number = QString::number(effect);
    // The decimal number serves as both the key and the fallback name: effect 7 reads key "7" and
    // shows "7" when the skin has no entry for it.
    items.push_back({effect, skin.String(section, number, number)});
  }
  return items;
}

int ChooserIndexOf(const std::vector<EffectItem>& items, int effect) {
  const auto found = std::find_if(items.begin(), items.end(), [effect](const EffectItem& item) {
    return item.effect == effect;
  });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

bool Contains(const EffectList& list, int effect) {
  return effect != 0 && std::find(list.begin(), list.end(), effect) != list.end();
}

EffectMatch FindEffect(const std::vector<EffectItem>& items, QStringView typed) {
  const QString wanted = typed.trimmed().toString();
  if (wanted.isEmpty()) return {};
  bool is_number = false;
  // Text that parses as a decimal int is always treated as an effect number, never as a name. "12"
  // looks up effect 12, while "3D" is matched as a name.
  const int number = wanted.toInt(&is_number, 10);
  if (is_number) return {ChooserIndexOf(items, number), false};
  EffectMatch match;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QString& name = items[i].name;
    // An exact name match returns at once, even when an earlier row's name only started with the
    // text.
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return {static_cast<int>(i), false};
    if (!name.startsWith(wanted, Qt::CaseInsensitive)) continue;
    // Rows of the same effect that share a prefix do not make the match ambiguous; the first such
    // row is kept.
    if (match.index >= 0 &&
        items[static_cast<std::size_t>(match.index)].effect != items[i].effect) {
      match.ambiguous = true;
    } else if (match.index < 0) {
      match.index = static_cast<int>(i);
    }
  }
  if (match.ambiguous) match.index = -1;
  return match;
}

}  // namespace tarvik::lighting
