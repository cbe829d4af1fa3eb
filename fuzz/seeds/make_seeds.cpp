// Writes the seed corpora of the fuzz targets: small valid inputs of each kind, made with the
// program's own encoders and writers, so the fuzzers start from the formats instead of having
// to discover a 32 832-byte profile file from nothing.
//
//   tarvik-fuzz-seeds OUT_FOLDER SKIN_SOURCE_FOLDER
// writes OUT_FOLDER/<target>/<name> for every target. Run it again when a format changes.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "assign/key_table_codec.h"
#include "keys/key_codes.h"
#include "lighting/colour_slots.h"
#include "lighting/user_colour_files.h"
#include "macros/macro_area.h"
#include "platform/ini_document.h"
#include "profiles/profile_file.h"

namespace {

using namespace tarvik;

// Set by any failed read, write or save; the run carries on through failures, and main turns the
// flag into exit status 1.
bool g_failed = false;

void Write(const QString& folder, const QString& name, std::span<const uint8_t> bytes) {
  // Creates the folder and any missing parents; opening with Truncate lets a rerun replace older
  // seeds, and a short write counts as a failure too.
  QDir().mkpath(folder);
  QFile file(folder + u'/' + name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size())) {
    std::fprintf(stderr, "tarvik-fuzz-seeds: cannot write %s\n", qPrintable(file.fileName()));
    g_failed = true;
  }
}

void Write(const QString& folder, const QString& name, const QByteArray& bytes) {
  // Views the array's bytes as unsigned ones without copying them.
  Write(folder, name,
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size())));
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "tarvik-fuzz-seeds: cannot read %s\n", qPrintable(path));
    g_failed = true;
    // An unreadable file gives an empty array, so the seed written from it is empty while the flag
    // marks the run as failed.
    return {};
  }
  return file.readAll();
}

macros::MacroRecord Macro(uint16_t id, std::u16string name, std::vector<keys::KeyCode> keys) {
  macros::MacroRecord macro;
  macro.id = id;
  macro.name = std::move(name);
  macro.cycles = static_cast<uint8_t>(id);
  // Each key becomes a press then a release, with 30 and 10 in the first field; cycles equal the
  // id, so the two macros also differ there.
  for (keys::KeyCode key : keys) {
    macro.actions.push_back({30, key, macros::Direction::kPress});
    macro.actions.push_back({10, key, macros::Direction::kRelease});
  }
  return macro;
}

// Every kind of assignment in block 1, texts (one empty) and two macros.
assign::SettingsData BusyProfile() {
  assign::SettingsData data;
  profiles::MakeDefaultImage(data.image);
  const struct {
    keys::KeyCode key;
    assign::KeyAssignment assignment;
  } records[] = {
      {0x030, {assign::kKindKey, 0, 0x01E}}, {0x02E, {assign::kKindDisabled}},
      {0x020, {assign::kKindLaunch}},        {0x012, {assign::kKindMacro, 3, 2}},
      {0x021, {assign::kKindStopMacro}},     {0x022, {assign::kKindText}},
      {0x023, {assign::kKindMedia, 0, 7}},   {0x024, {assign::kKindFunction, 0, 4}},
      {0x01D, {assign::kKindKey, 0, 0x15C}}, {0x025, {assign::kKindText}},
  };
  // Each key code maps through KeyIndexOf to its record in block 1.
  for (const auto& r : records)
    data.image.SetRecord(1, keys::KeyIndexOf(r.key), r.assignment);
  // Texts sit at 512 plus the key's index: the launch key 0x020 gets a path, and the text keys
  // 0x022 and 0x025 get their strings.
  data.texts.Set(512 + keys::KeyIndexOf(0x020), u"/usr/bin/true");
  data.texts.Set(512 + keys::KeyIndexOf(0x022), u"gg wp");
  data.texts.Set(512 + keys::KeyIndexOf(0x025), u"");
  data.macros = {Macro(1, u"Jump", {0x039}), Macro(2, u"Reload", {0x013, 0x01E, 0x020})};
  return data;
}

QByteArray SavedProfile(assign::SettingsData& data, const QString& scratch) {
  // The bytes come from saving to the scratch path and reading it back; after a failed save the
  // read still runs and returns whatever the scratch holds, or nothing.
  if (!profiles::SaveProfileFile(scratch, data)) {
    std::fprintf(stderr, "tarvik-fuzz-seeds: cannot save %s\n", qPrintable(scratch));
    g_failed = true;
  }
  return ReadFile(scratch);
}

void ProfileSeeds(const QString& out) {
  const QString folder = out + QStringLiteral("/profile_file");
  QDir().mkpath(folder);
  assign::SettingsData plain;
  profiles::MakeDefaultImage(plain.image);
  Write(folder, QStringLiteral("default.tvk"), SavedProfile(plain, folder + "/.scratch"));
  assign::SettingsData busy = BusyProfile();
  Write(folder, QStringLiteral("busy.tvk"), SavedProfile(busy, folder + "/.scratch"));
  // Both seeds share one scratch path, which the second save overwrites and which is removed once
  // both are written.
  QFile::remove(folder + "/.scratch");
}

void MacroAreaSeeds(const QString& out) {
  const QString folder = out + QStringLiteral("/macro_area");
  const assign::SettingsData busy = BusyProfile();
  // Three areas: an empty list, and the busy profile's macros built with and without names.
  Write(folder, QStringLiteral("empty"), macros::BuildMacroArea({}, true));
  Write(folder, QStringLiteral("with_names"), macros::BuildMacroArea(busy.macros, true));
  Write(folder, QStringLiteral("without_names"), macros::BuildMacroArea(busy.macros, false));
}

void KeyTableSeeds(const QString& out) {
  const QString folder = out + QStringLiteral("/key_table");
  const assign::SettingsData busy = BusyProfile();
  // Encoded for block 1, where the busy profile keeps its assignments.
  const assign::KeyTableBytes table =
      assign::EncodeKeyTable(1, busy.image, assign::kCompiledDefaultLayout, busy.macros);
  Write(folder, QStringLiteral("table"), table);
  // A table followed by a default layout: the target reads the second part as the layout.
  std::vector<uint8_t> both(table.begin(), table.end());
  // The layout follows the table's bytes directly, matching the key table target, which copies
  // input past one table's size into its layout.
  both.insert(both.end(), assign::kCompiledDefaultLayout.begin(),
              assign::kCompiledDefaultLayout.end());
  Write(folder, QStringLiteral("table_and_layout"), both);
}

void UserColourSeeds(const QString& out) {
  const QString folder = out + QStringLiteral("/userd");
  platform::IniDocument file;
  // Chaining through ok skips every later set once one fails, and the file is saved only if all of
  // them succeeded.
  bool ok = file.SetValue(u"PRESENTMODE", u"mode", u"1");
  for (int mode = 0; mode < 2; ++mode) {
    ok = ok &&
         file.SetValue(u"MODENAME", QString::number(mode), QStringLiteral("Mode %1").arg(mode));
    ok = ok && lighting::SetSettings(
                   file, mode,
                   {mode, lighting::MakeColour(10, 20, 30), lighting::MakeColour(200, 0, 50)});
    // Six keys per mode, with a first colour part of 40 times k (0 to 200) and the flag set on
    // even keys.
    for (int k = 0; k < 6; ++k) {
      const lighting::KeyColour key{lighting::MakeColour(static_cast<uint8_t>(40 * k), 0, 255),
                                    k % 2 == 0};
      ok = ok && file.SetValue(lighting::ModeSection(mode), QString::number(lighting::SlotOfKey(k)),
                               lighting::KeyColourText(key));
    }
  }
  const QString path = folder + QStringLiteral("/two_modes.userd");
  QDir().mkpath(folder);
  if (!ok || !file.Save(path)) {
    std::fprintf(stderr, "tarvik-fuzz-seeds: cannot write %s\n", qPrintable(path));
    g_failed = true;
  }
}

void IniSeeds(const QString& out, const QString& skin_source) {
  const QString folder = out + QStringLiteral("/ini_reader");
  Write(folder, QStringLiteral("main_texts.ini"),
        ReadFile(skin_source + QStringLiteral("/main_texts.ini")));
  // A literal with CRLF line ends, spaces around an equals sign, a quoted value and an empty last
  // section.
  Write(folder, QStringLiteral("settings.ini"),
        QByteArray("[KEYCOLOR]\r\nusermodeCheck=1\r\nDengCheck = \"0\"\r\n[empty]\r\n"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A wrong argument count exits with 2, apart from the 1 that any failed seed gives.
  if (argc != 3) {
    std::fprintf(stderr, "usage: tarvik-fuzz-seeds OUT_FOLDER SKIN_SOURCE_FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  // Each group of seeds is written even if an earlier one failed.
  ProfileSeeds(out);
  MacroAreaSeeds(out);
  KeyTableSeeds(out);
  UserColourSeeds(out);
  IniSeeds(out, QString::fromLocal8Bit(argv[2]));
  return g_failed ? 1 : 0;
}
