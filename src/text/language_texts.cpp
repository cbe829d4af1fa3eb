/*
 * Keeps the process-wide store of current texts, one per slot, and fills it from a language file.
 * The store is made on first use with the built-in texts. A shared mutex lets reads run side by
 * side, while Set and Reset each run alone. Each loader opens the file anew, picks the section
 * from LANGUAGE/language and overwrites slots. Text and TextWithPath read the current slots, and
 * ReadLanguageText reads any key straight from the file.
 */
#include "text/language_texts.h"

#include <mutex>

#include "platform/ini_document.h"
#include "text/language_keys.h"
#include "text/language_slots.h"
#include "text/slot_store.h"

namespace tarvik::text {

SlotStore& Slots() {
  static SlotStore store;
  return store;
}

SlotStore::SlotStore() {
  texts_.reserve(SlotCount());
  for (std::size_t i = 0; i < SlotCount(); ++i)
    texts_.push_back(BuiltInTextAt(i));
}

QString SlotStore::Get(std::size_t slot) const {
  std::shared_lock lock(mutex_);
  // A copy is returned under a shared lock, so readers on several threads run at once while Set
  // and Reset wait.
  return texts_[slot];
}

void SlotStore::Set(std::size_t slot, const QString& text) {
  std::unique_lock lock(mutex_);
  texts_[slot] = text;
}

void SlotStore::Reset() {
  std::unique_lock lock(mutex_);
  for (std::size_t i = 0; i < texts_.size(); ++i)
    texts_[i] = BuiltInTextAt(i);
}

QString Text(std::string_view key) {
  const auto slot = SlotIndex(key);
  return slot ? Slots().Get(*slot) : QString();
}

QString TextWithPath(std::string_view key, const QString& path) {
  QString text = Text(key);
  // Only the first %s is replaced: for PROFILE_FORMAT_ERROR the path takes its place at the end. A
  // text without %s comes back unchanged.
  const int at = text.indexOf(QLatin1String("%s"));
  if (at >= 0) text.replace(at, 2, path);
  return text;
}

void ResetLanguageTexts() {
  Slots().Reset();
}

namespace {

using platform::IniDocument;

// A key missing from the file blanks its slot: the built-in text is not kept.
const QString kMissingText = QStringLiteral(" ");

int LanguageOf(const IniDocument& file) {
  return file.Int(u"LANGUAGE", u"language", 0);
}

QString SectionOf(const IniDocument& file) {
  // Only the value 1 selects ENGINSH. A 0, a missing key and any other number all select CHINESE.
  return LanguageOf(file) == 1 ? QStringLiteral("ENGINSH") : QStringLiteral("CHINESE");
}

QString Read(const IniDocument& file, const QString& section, std::string_view key) {
  return file.String(section, QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())),
                     kMissingText);
}

void Fill(const IniDocument& file, const QString& section, std::string_view key) {
  // Keys without a slot are skipped. A key absent from the section writes kMissingText, a single
  // blank, over its slot.
  if (const auto slot = SlotIndex(key)) Slots().Set(*slot, Read(file, section, key));
}

}  // namespace

void LoadLanguageTexts(const QString& language_file) {
  const IniDocument file = IniDocument::Load(language_file);
  const QString section = SectionOf(file);
  for (const SlotKey& slot : SlotKeys()) {
    if (!slot.main_caption) Fill(file, section, slot.key);
  }
}

void LoadMainCaptionTexts(const QString& language_file) {
  const IniDocument file = IniDocument::Load(language_file);
  const QString section = SectionOf(file);
  for (const SlotKey& slot : SlotKeys()) {
    if (slot.main_caption) Fill(file, section, slot.key);
  }
  for (const std::string_view key : MainTooltipKeys())
    Fill(file, section, key);
}

int LanguageSetting(const QString& language_file) {
  return LanguageOf(IniDocument::Load(language_file));
}

QString LanguageSection(const QString& language_file) {
  return SectionOf(IniDocument::Load(language_file));
}

QString ReadLanguageText(const QString& language_file, std::string_view key) {
  const IniDocument file = IniDocument::Load(language_file);
  return Read(file, SectionOf(file), key);
}

}  // namespace tarvik::text
