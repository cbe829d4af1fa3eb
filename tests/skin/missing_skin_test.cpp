// A window whose layout file or SCREEN pictures cannot be loaded does not show; the program
// names what is broken and ends with exit code 1. Damaged button pictures do not stop it.
#include <gtest/gtest.h>

#include <string>

#include "skin_test_support.h"
#include "support/run_command.h"

namespace tarvik::skin {
namespace {

using testing::SkinFolder;

::tarvik::testing::CommandRun Probe(const QString& layout_file) {
  return ::tarvik::testing::RunCommand("QT_QPA_PLATFORM=offscreen " +
                                       std::string(TARVIK_SKIN_PROBE) + " '" +
                                       layout_file.toStdString() + "'");
}

TEST(MissingSkin, UnloadableSkinIsNamedAndFailsTheStart) {
  SkinFolder folder;
  const QImage picture = testing::CoordinatePicture(40, 30);
  folder.WritePicture("good.jpg", picture, "JPG");
  folder.Write("garbage.jpg", QByteArray(3000, '\x42'));
  folder.Write("empty.jpg", QByteArray());
  const struct {
    const char* name;
    QByteArray layout;
    const char* named;  // what the message must name
  } cases[] = {
      {"no layout file", QByteArray(), "layout file"},
      {"no SCREEN section", "[BUTTONINFO]\nCONTROL_OK=1,2,3,4\n", "is missing"},
      {"Main missing", "[SCREEN]\nMain=none.jpg\n", "none.jpg is missing"},
      {"Main not a picture", "[SCREEN]\nMain=garbage.jpg\n", "garbage.jpg cannot be decoded"},
      {"Main empty file", "[SCREEN]\nMain=empty.jpg\n", "empty.jpg cannot be decoded"},
      {"Mask missing", "[SCREEN]\nMain=good.jpg\nMask=none.jpg\n", "none.jpg is missing"},
      {"Mask not a picture", "[SCREEN]\nMain=good.jpg\nMask=garbage.jpg\n",
       "garbage.jpg cannot be decoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.layout.isNull()) folder.Write("Main.ini", c.layout);
    const auto run = Probe(folder.File(c.layout.isNull() ? "none.ini" : "Main.ini"));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("shown"), std::string::npos) << run.out;
  }
}

TEST(MissingSkin, GoodOrTruncatedPicturesOpenTheWindow) {
  SkinFolder folder;
  const QByteArray jpeg = testing::Encode(testing::CoordinatePicture(40, 30), "JPG");
  folder.Write("good.jpg", jpeg);
  folder.Write("cut.jpg", jpeg.left(jpeg.size() * 2 / 3));
  folder.Write("Main.ini", "[SCREEN]\nMain=good.jpg\n");
  auto run = Probe(folder.File("Main.ini"));
  EXPECT_EQ(run.exit_code, 3);
  // (The offscreen test platform may say that it cannot shape or raise windows.)
  EXPECT_NE(run.out.find("shown 40x30\n"), std::string::npos) << run.out;

  // What the decoder makes of a cut picture is the decoder's; it never takes the process down
  // any other way than the named refusal.
  folder.Write("Main.ini", "[SCREEN]\nMain=cut.jpg\n");
  run = Probe(folder.File("Main.ini"));
  EXPECT_TRUE((run.exit_code == 1 && run.out.find("cut.jpg") != std::string::npos) ||
              (run.exit_code == 3 && run.out.find("shown 40x30\n") != std::string::npos))
      << run.exit_code << " " << run.out;
}

}  // namespace
}  // namespace tarvik::skin
