/*
 * Tests check that ComputePaths builds every program path from the program folder, with or without
 * a trailing slash, and builds the data folder from the documents folder. They also check that
 * Paths() uses the platform documents location. WorkingFilePath must create the data folder, call
 * the installed seeder once, and return a path without creating the file. EnsureDataFolder must
 * fail when a plain file occupies the path or the path is empty.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tarvik::platform {
namespace {

using namespace Qt::StringLiterals;

TEST(Paths, AllDeriveFromTheProgramAndDocumentsFolders) {
  // Both spellings of the program folder must give identical results, so the trailing slash must
  // not leave a doubled separator in any joined path.
  for (const QString& program : {u"/opt/tarvik"_s, u"/opt/tarvik/"_s}) {
    const ProgramPaths paths = ComputePaths(program, u"/home/u/Documents/"_s);
    EXPECT_EQ(paths.program_folder, u"/opt/tarvik"_s);
    EXPECT_EQ(paths.help_folder, u"/opt/tarvik/Help"_s);
    EXPECT_EQ(paths.help_page, u"/opt/tarvik/Help/index.html"_s);
    EXPECT_EQ(paths.main_skin_file, u"/opt/tarvik/Skins/Main.ini"_s);
    EXPECT_EQ(paths.profile_skin_file, u"/opt/tarvik/Skins/Profile.ini"_s);
    EXPECT_EQ(paths.composite_skin_file, u"/opt/tarvik/Skins/Composite.ini"_s);
    // Pointers to the three folder fields let one loop check that they all share the Skins folder.
    for (const QString* folder :
         {&paths.main_skin_folder, &paths.profile_skin_folder, &paths.composite_skin_folder}) {
      EXPECT_EQ(*folder, u"/opt/tarvik/Skins"_s);
    }
    EXPECT_EQ(paths.language_file, u"/opt/tarvik/Skins/language.ini"_s);
    EXPECT_EQ(paths.default_colour_prefix, u"/opt/tarvik/Skins/UserDengColor_"_s);
    EXPECT_EQ(paths.daemon_file, u"/opt/tarvik/RaRevodu.exe"_s);
    EXPECT_EQ(paths.data_folder, u"/home/u/Documents/Tarvik_Q7M"_s);
  }
  // The root folder "/" must join as "/Skins", not "//Skins".
  EXPECT_EQ(ComputePaths(u"/"_s, u"/d"_s).main_skin_file, u"/Skins/Main.ini"_s);
}

TEST(Paths, RunningProgramUsesTheDocumentsFolder) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // ASSERT stops here if the platform reports no documents folder, since the comparison below
  // would then mean nothing.
  ASSERT_FALSE(documents.isEmpty());
  EXPECT_EQ(Paths().data_folder, documents + u"/Tarvik_Q7M"_s);
  EXPECT_TRUE(Paths().language_file.endsWith(u"/Skins/language.ini"_s));
}

TEST(Paths, DataFolderIsCreatedAndSeededOnce) {
  QTemporaryDir documents;
  const QString data = ComputePaths(u"/opt/t"_s, documents.path()).data_folder;
  int seeded = 0;
  // The seeder is a process-wide hook, and capturing seeded by reference counts the calls made
  // while it is installed.
  SetDataFolderSeeder([&](const QString& folder) {
    EXPECT_EQ(folder, data);
    ++seeded;
  });
  const QString working = WorkingFilePath(data);
  // Removing the hook at once keeps later code from calling a lambda whose captured locals are
  // gone.
  SetDataFolderSeeder(nullptr);
  EXPECT_EQ(working, data + u"/$Profile0"_s);
  EXPECT_TRUE(QFileInfo(data).isDir());
  EXPECT_FALSE(QFileInfo::exists(working));  // the path only; the file is the caller's
  // Ensuring a folder that already exists succeeds without seeding again, so the count below stays
  // at 1.
  EXPECT_TRUE(EnsureDataFolder(data));
  EXPECT_EQ(seeded, 1);
}

TEST(Paths, DataFolderBlockedByAFileFails) {
  QTemporaryDir documents;
  const QString data = ComputePaths(u"/opt/t"_s, documents.path()).data_folder;
  // A plain file at the data folder's path leaves no way to make a folder there.
  QFile blocker(data);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(EnsureDataFolder(data));
  // An empty path is refused as well.
  EXPECT_FALSE(EnsureDataFolder(QString()));
}

}  // namespace
}  // namespace tarvik::platform
