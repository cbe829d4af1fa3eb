// tarvikctl dump FILE [--json]: a profile file's contents, for people or as JSON. Only
// records whose 16 bytes are not all zero are listed.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "assign/key_text_table.h"
#include "cli_output.h"
#include "commands.h"
#include "keys/key_codes.h"
#include "profiles/profile_file.h"
#include "profiles/profile_header.h"

namespace tarvik::ctl {
namespace {

// Converts stored UTF-16 text to a QString so it can go into a JSON value.
QString Text(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

// Decodes the header bytes field by field into a JSON object. checksum_ok compares the stored
// checksum with one recomputed from the same header bytes, so a damaged header shows as false
// without stopping the dump.
QJsonObject HeaderJson(const assign::SettingsImage& image) {
  const profiles::ProfileHeader h = profiles::ReadProfileHeader(image.header());
  return {{"magic", h.magic},
          {"header_size", h.header_size},
          {"format", h.format},
          {"sub_format", h.sub_format},
          {"total_size", static_cast<qint64>(h.total_size)},
          {"record_count", h.record_count},
          {"macro_count", h.macro_count},
          {"text_size", static_cast<qint64>(h.text_size)},
          {"flag", h.flag},
          {"checksum", h.checksum},
          {"checksum_ok", h.checksum == profiles::HeaderChecksum(image.header())}};
}

// Walks every block and every record slot in it, skipping records equal to a default-constructed
// KeyAssignment. A block with nothing set still appears, with an empty records array.
QJsonArray BlocksJson(const assign::SettingsData& data) {
  QJsonArray blocks;
  for (int block = 0; block < assign::kBlockCount; ++block) {
    QJsonArray records;
    for (int r = 0; r < assign::kRecordsPerBlock; ++r) {
      const assign::KeyAssignment a = data.image.Record(block, r);
      if (a == assign::KeyAssignment{}) continue;
      // The text table is indexed by one flat slot across all blocks; block 2, record 5 reads the
      // text at 2 * kRecordsPerBlock + 5.
      const int slot = block * assign::kRecordsPerBlock + r;
      // "record" holds the index within its block, not the flat slot; PrintForPeople relies on
      // that to name the key.
      records.append(QJsonObject{{"record", r},
                                 {"kind", a.kind},
                                 {"extra", a.extra},
                                 {"value", static_cast<qint64>(a.value)},
                                 {"colour_key", static_cast<qint64>(a.colour_key)},
                                 {"text", Text(data.texts.text(slot))}});
    }
    blocks.append(QJsonObject{{"block", block}, {"records", records}});
  }
  return blocks;
}

// Keeps the list's order. Each macro's actions become delay, key and direction objects, with the
// direction given as its integer value.
QJsonArray MacrosJson(const macros::MacroList& list) {
  QJsonArray result;
  for (const macros::MacroRecord& macro : list) {
    QJsonArray actions;
    for (const macros::MacroAction& action : macro.actions) {
      actions.append(QJsonObject{{"delay", action.delay_ms},
                                 {"key", action.key},
                                 {"direction", static_cast<int>(action.direction)}});
    }
    result.append(QJsonObject{{"id", macro.id},
                              {"name", Text(macro.name)},
                              {"cycles", macro.cycles},
                              {"new", static_cast<qint64>(macro.new_flag)},
                              {"actions", actions}});
  }
  return result;
}

// Reads back the same JSON object that --json prints, so both forms show the same data. Of the
// header it prints only the format, macro count, text size and checksum verdict.
void PrintForPeople(const QJsonObject& dump) {
  const QJsonObject h = dump["header"].toObject();
  std::printf("profile file: format %d.%d, %d macros, %lld bytes of text, checksum %s\n",
              h["format"].toInt(), h["sub_format"].toInt(), h["macro_count"].toInt(),
              static_cast<long long>(h["text_size"].toInteger()),
              h["checksum_ok"].toBool() ? "ok" : "WRONG");
  for (const QJsonValue& block : dump["blocks"].toArray()) {
    const QJsonArray records = block["records"].toArray();
    std::printf("block %d: %lld records set\n", block["block"].toInt(),
                static_cast<long long>(records.size()));
    for (const QJsonValue& r : records) {
      const int record = r["record"].toInt();
      // Record indexes below 256 are taken as key codes and named through the key table; higher
      // indexes are labelled "G record".
      const QString key = record < 256
                              ? keys::KeyName(keys::KeyCodeOf(static_cast<uint8_t>(record)))
                              : QStringLiteral("G record");
      // Key names are left-aligned in 16 columns, and extra is printed with at least four hex
      // digits; an extra of 10 prints as 0x000a.
      std::printf("  %3d %-16s kind %d extra 0x%04x value %lld %s\n", record,
                  key.toLocal8Bit().constData(), r["kind"].toInt(), r["extra"].toInt(),
                  static_cast<long long>(r["value"].toInteger()),
                  r["text"].toString().toLocal8Bit().constData());
    }
  }
  // Macros follow all the blocks, one line each with the action count and cycles; the actions
  // themselves are not listed.
  for (const QJsonValue& macro : dump["macros"].toArray()) {
    std::printf("macro %d \"%s\": %lld actions, %d cycles\n", macro["id"].toInt(),
                macro["name"].toString().toLocal8Bit().constData(),
                static_cast<long long>(macro["actions"].toArray().size()), macro["cycles"].toInt());
  }
}

}  // namespace

// The file is checked before it is loaded, so a rejected file reports the check's reason instead
// of a bare load failure. Both failures exit with kExitFailed, and an empty FILE is a usage error.
int RunDump(const ParsedArgs& args) {
  const bool json = args.Has("--json");
  const std::string& file = args.Positional(0);
  if (file.empty()) return FailUsage(args.path, "FILE must not be empty");
  const QString path = QString::fromStdString(file);
  const profiles::CheckOutcome outcome = profiles::CheckProfileFile(path, nullptr);
  if (outcome.result != profiles::kCheckValid) {
    return Fail(kExitFailed, file + " is not a valid profile file: " + outcome.reason);
  }
  assign::SettingsData data;
  if (!profiles::LoadProfileFile(path, data)) return Fail(kExitFailed, "cannot load " + file);
  // One object holding header, blocks and macros is built in both modes; --json only chooses how
  // it is printed.
  const QJsonObject dump{{"header", HeaderJson(data.image)},
                         {"blocks", BlocksJson(data)},
                         {"macros", MacrosJson(data.macros)}};
  if (json) {
    // Compact JSON followed by a newline gives exactly one object on one line.
    std::fputs(QJsonDocument(dump).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
  } else {
    PrintForPeople(dump);
  }
  return kExitOk;
}

TARVIKCTL_COMMAND({.name = "dump",
                   .order = 22,
                   .usage = "  dump FILE [--json]     a profile file's assignments and macros\n",
                   .syntax = {.options = {{"--json"}}, .positionals = {"FILE"}},
                   .run = RunDump});

}  // namespace tarvik::ctl
