// The program's language texts: one slot per language key, filled once at start-up from the
// language file (Skins/language.ini), each starting with its built-in text.
//
// The language file is read with ProfileStrings (INI semantics). Section LANGUAGE, key
// language: 1 selects the section "ENGINSH", anything else (or no file) "CHINESE". A key is
// read into its slot with " " as the default, so a key missing from the file leaves its text
// blank; the built-in text is only what a slot holds before loading.
#pragma once

#include <QString>
#include <string_view>

namespace tarvik::text {

// The text of a slot; an unknown key gives an empty text.
QString Text(std::string_view key);

// The text of a slot with its first "%s" replaced by a file's path (the language file's
// texts name one file each).
QString TextWithPath(std::string_view key, const QString& path);

// Fills the slots of groups A to F, in reading order, from the language file.
void LoadLanguageTexts(const QString& language_file);

// Reads the main window's caption keys (group G) and the three tooltip keys again.
void LoadMainCaptionTexts(const QString& language_file);

// The language setting (section LANGUAGE, key language; 0 when missing), decided anew on every
// call: the effect names and the panel's captions have one section per language too.
int LanguageSetting(const QString& language_file);

// "ENGINSH" or "CHINESE", decided anew on every call.
QString LanguageSection(const QString& language_file);

// For the direct readers (menus, about dialog): one key read now, by the same rule.
QString ReadLanguageText(const QString& language_file, std::string_view key);

// Puts every slot back to its built-in text (tests).
void ResetLanguageTexts();

}  // namespace tarvik::text
