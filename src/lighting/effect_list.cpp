#include "lighting/effect_list.h"

#include <algorithm>

#include "platform/ini_document.h"

namespace tarvik::lighting {

EffectList EffectListOf(const profiles::ConfigBlock& block) {
  EffectList list{};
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

}  // namespace tarvik::lighting
