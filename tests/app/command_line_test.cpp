/*
 * Table tests of ParseCommandLine: each LineCase pairs an argument list with the four expected
 * flags, and one parameterised test compares the flags separately. The table pins down that /Start
 * and /Kill match whole arguments in any letter case and combine freely, while --help, -h and
 * --version match only exactly as spelled. A second test checks the help and version texts.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

namespace tarvik::app {
namespace {

// name becomes the test name suffix, so it must be letters, digits or underscores and unique in
// the table.
struct LineCase {
  const char* name;
  QStringList arguments;
  CommandLine expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LineCase& line_case, std::ostream* out) {
  *out << line_case.name;
}

// GetParam() in each test returns one row of the table below.
class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

// Each flag is compared on its own, so a failure names the flag and CommandLine needs no
// operator==.
TEST_P(CommandLineTest, SetsTheFlagsOfTheArguments) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  const CommandLine& expected = GetParam().expected;
  EXPECT_EQ(line.start, expected.start);
  EXPECT_EQ(line.kill, expected.kill);
  EXPECT_EQ(line.help, expected.help);
  EXPECT_EQ(line.version, expected.version);
}

// expected: {start, kill, help, version}
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        LineCase{"None", {}, {false, false, false, false}},
        LineCase{"Start", {"/Start"}, {true, false, false, false}},
        LineCase{"StartInCapitals", {"/START"}, {true, false, false, false}},
        LineCase{"KillInSmallLetters", {"/kill"}, {false, true, false, false}},
        LineCase{"KillThenStart", {"/Kill", "/Start"}, {true, true, false, false}},
        LineCase{"StartThenKill", {"/sTaRt", "/KILL"}, {true, true, false, false}},
        LineCase{"RepeatedStart", {"/Start", "/start"}, {true, false, false, false}},
        // Only whole arguments count: no prefixes, no other spelling, no leading dash.
        LineCase{"NearMisses",
                 {"/Starts", "Start", "-Start", "/Kil", "/Kill ", "--start", ""},
                 {false, false, false, false}},
        LineCase{
            "OthersAroundAreIgnored", {"file.txt", "/Start", "-x"}, {true, false, false, false}},
        LineCase{"LongHelp", {"--help"}, {false, false, true, false}},
        LineCase{"ShortHelp", {"-h"}, {false, false, true, false}},
        LineCase{"Version", {"--version"}, {false, false, false, true}},
        // The Linux options are spelled as usual; capitals are something else.
        LineCase{"HelpInCapitals", {"--HELP", "-H", "--Version"}, {false, false, false, false}},
        LineCase{"HelpBesideSwitches", {"/Kill", "--help"}, {false, true, true, false}}),
    [](const ::testing::TestParamInfo<LineCase>& param_info) { return param_info.param.name; });

// The help must end with a newline so that printing it needs nothing added.
TEST(CommandLineTextTest, HelpNamesBothSwitchesAndVersionCarriesTheBuildVersion) {
  const QString help = HelpText();
  EXPECT_TRUE(help.contains(u"/Start")) << help.toStdString();
  EXPECT_TRUE(help.contains(u"/Kill")) << help.toStdString();
  EXPECT_TRUE(help.contains(u"notification area")) << help.toStdString();
  EXPECT_TRUE(help.endsWith(u'\n'));
  // TARVIK_VERSION is joined to the literals around it, so it must expand to a string literal:
  // version "1.0" would expect "tarvik 1.0\n".
  EXPECT_EQ(VersionText(), QStringLiteral("tarvik " TARVIK_VERSION "\n"));
}

}  // namespace
}  // namespace tarvik::app
