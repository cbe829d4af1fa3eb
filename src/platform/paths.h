// Where the program finds its files: beside itself (skin, help, daemon) and in the data folder
// inside the user's documents folder.
#pragma once

#include <QString>
#include <functional>

namespace tarvik::platform {

struct ProgramPaths {
  QString program_folder;  // folders are given without a trailing '/'
  QString help_folder;
  QString help_page;
  QString main_skin_file;
  QString main_skin_folder;
  QString profile_skin_file;
  QString profile_skin_folder;
  QString composite_skin_file;
  QString composite_skin_folder;
  QString language_file;
  // The user colour files' template names start with this; the profile number and ".userd" follow.
  QString default_colour_prefix;
  QString daemon_file;
  QString data_folder;
};

// Pure: computes every path from the two folders, touching no file.
ProgramPaths ComputePaths(const QString& program_folder, const QString& documents_folder);

// The paths of the running program and the current user.
const ProgramPaths& Paths();

// The working profile file's name in the data folder; it has no extension.
inline constexpr char kWorkingFileName[] = "$Profile0";

// Runs once, right after EnsureDataFolder has created the data folder: the lighting code seeds
// the user colour files there.
using DataFolderSeeder = std::function<void(const QString& data_folder)>;
void SetDataFolderSeeder(DataFolderSeeder seeder);

// Creates the data folder (and its parents) when missing, then runs the seeder. True when the
// folder exists afterwards.
[[nodiscard]] bool EnsureDataFolder(const QString& data_folder);
[[nodiscard]] bool EnsureDataFolder();

// EnsureDataFolder, then the working file's path. Every on-board profile shares this one file.
QString WorkingFilePath(const QString& data_folder);
QString WorkingFilePath();

}  // namespace tarvik::platform
