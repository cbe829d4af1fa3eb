/*
 * Builds the program's file paths from the program folder and the documents folder, and creates
 * the data folder when it is needed. ComputePaths only joins strings. Paths computes the running
 * program's set once, on its first call, and keeps it for the rest of the run. EnsureDataFolder
 * creates a missing folder and only then runs the seeder that SetDataFolderSeeder stored.
 * WorkingFilePath first makes sure the folder exists, then names the working file inside it.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

#include "platform/program_folder.h"

namespace tarvik::platform {
namespace {

// Removes every trailing '/' but keeps a lone root: "/opt/app//" becomes "/opt/app", while "/"
// stays "/".
QString WithoutTrailingSlash(QString folder) {
  while (folder.size() > 1 && folder.endsWith(u'/'))
    folder.chop(1);
  return folder;
}

// Avoids a double slash at the root: Join("/", "Help") gives "/Help", and Join("/opt", "Help")
// gives "/opt/Help".
QString Join(const QString& folder, const QString& name) {
  return folder == u"/" ? folder + name : folder + u'/' + name;
}

std::mutex& SeederMutex() {
  static std::mutex mutex;
  return mutex;
}

DataFolderSeeder& Seeder() {
  static DataFolderSeeder seeder;
  return seeder;
}

}  // namespace

// All three skin folder fields get the same Skins folder, and the skin files are named inside it.
ProgramPaths ComputePaths(const QString& program_folder, const QString& documents_folder) {
  ProgramPaths paths;
  paths.program_folder = WithoutTrailingSlash(program_folder);
  const QString skins = Join(paths.program_folder, QStringLiteral("Skins"));
  paths.help_folder = Join(paths.program_folder, QStringLiteral("Help"));
  paths.help_page = Join(paths.help_folder, QStringLiteral("index.html"));
  paths.main_skin_file = Join(skins, QStringLiteral("Main.ini"));
  paths.profile_skin_file = Join(skins, QStringLiteral("Profile.ini"));
  paths.composite_skin_file = Join(skins, QStringLiteral("Composite.ini"));
  paths.main_skin_folder = skins;
  paths.profile_skin_folder = skins;
  paths.composite_skin_folder = skins;
  paths.language_file = Join(skins, QStringLiteral("language.ini"));
  paths.default_colour_prefix = Join(skins, QStringLiteral("UserDengColor_"));
  paths.daemon_file = Join(paths.program_folder, QStringLiteral("RaRevodu.exe"));
  paths.data_folder = Join(WithoutTrailingSlash(documents_folder), QStringLiteral("Tarvik_Q7M"));
  return paths;
}

const ProgramPaths& Paths() {
  // The lambda runs once, at the first call. A documents location that changes later is not seen.
  static const ProgramPaths paths = [] {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Never let the data folder fall back to the root of the file system.
    if (documents.isEmpty()) documents = QDir::homePath();
    return ComputePaths(QString::fromStdString(ProgramFolder()), documents);
  }();
  return paths;
}

void SetDataFolderSeeder(DataFolderSeeder seeder) {
  std::lock_guard lock(SeederMutex());
  Seeder() = std::move(seeder);
}

// Returns false for an empty path, for a non-folder in the way, or when mkpath fails. The seeder
// runs only for a folder created by this call, never for one that already existed.
bool EnsureDataFolder(const QString& data_folder) {
  if (data_folder.isEmpty()) return false;
  const QFileInfo info(data_folder);
  if (info.isDir()) return true;
  if (info.exists()) return false;  // a file is in the way
  if (!QDir().mkpath(data_folder)) return false;
  // The seeder is copied under the lock and run after the lock is released, so a seeder may itself
  // call SetDataFolderSeeder without blocking.
  DataFolderSeeder seeder;
  {
    std::lock_guard lock(SeederMutex());
    seeder = Seeder();
  }
  if (seeder) seeder(data_folder);
  return true;
}

bool EnsureDataFolder() {
  return EnsureDataFolder(Paths().data_folder);
}

QString WorkingFilePath(const QString& data_folder) {
  // A folder that cannot be made shows when the working file is written.
  (void)EnsureDataFolder(data_folder);
  return Join(WithoutTrailingSlash(data_folder), QString::fromLatin1(kWorkingFileName));
}

QString WorkingFilePath() {
  return WorkingFilePath(Paths().data_folder);
}

}  // namespace tarvik::platform
