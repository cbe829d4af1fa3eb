// tarvikctl's argument parser: help anywhere, "--", values that start with '-', unknown
// options, missing values and the number of positionals, for plain commands and verbs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "argument_parser.h"

namespace tarvik::ctl {
namespace {

// Like dump and preview: one file, a flag and an option with a value.
const Syntax kFileSyntax{.options = {{"--json"}, {"--ticks", "N"}}, .positionals = {"FILE"}};

// Like lighting: a verb first, then the verb's own arguments.
const Syntax kVerbSyntax{
    .verbs = {{"show"},
              {"rename", {.positionals = {"NAME"}}},
              {"usermode", {.positionals = {"N"}, .optional_positionals = 1}},
              {"paint", {.options = {{"--tool", "T"}}, .positionals = {"BUTTON", "R,G,B"}}}}};

// One argument list with its expected parse; fields left at their defaults are what an accepted,
// non-help parse must produce.
struct Case {
  std::vector<std::string> args;
  std::string error = {};  // empty: the arguments are accepted
  bool help = false;
  std::vector<std::string> positionals = {};
  std::map<std::string, std::string> values = {};
  std::string verb = {};
};

// Brackets make empty and multi-word arguments visible in a failure: {"f", ""} shows as "[f][]".
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args)
    text += "[" + arg + "]";
  return text;
}

// Error and help are always compared; positionals, values and verb only for an accepted, non-help
// parse, since they are not specified otherwise.
void Expect(const Syntax& syntax, const Case& c) {
  SCOPED_TRACE(Joined(c.args));
  // "cmd" becomes the start of args.path, which the verb test checks.
  const ParseResult result = Parse("cmd", syntax, c.args);
  EXPECT_EQ(result.error, c.error);
  EXPECT_EQ(result.args.help, c.help);
  if (!c.error.empty() || c.help) return;
  EXPECT_EQ(result.args.positionals, c.positionals);
  EXPECT_EQ(result.args.values, c.values);
  EXPECT_EQ(result.args.verb, c.verb);
}

// Help before "--" wins even where it could be the value of --ticks or follows an unknown option;
// after "--" it is an ordinary positional, and with FILE already filled it is an extra argument.
TEST(TarvikctlArguments, HelpAnywhereBeforeTheEndOfOptionsWinsOverEverything) {
  const Case cases[] = {
      {.args = {"--help"}, .help = true},
      {.args = {"-h"}, .help = true},
      {.args = {"out.tvk", "--help"}, .help = true},
      {.args = {"--help", "out.tvk", "extra"}, .help = true},
      {.args = {"--ticks", "--help"}, .help = true},  // never the value of --ticks
      {.args = {"--bogus", "-h"}, .help = true},
      {.args = {"--", "--help"}, .positionals = {"--help"}},
      {.args = {"out.tvk", "--", "-h"}, .error = "unexpected argument '-h'"},
  };
  for (const Case& c : cases)
    Expect(kFileSyntax, c);
}

// A flag is stored with an empty value, a value may be given separately or after '=', and an empty
// string is a valid positional or value.
TEST(TarvikctlArguments, OptionsAndPositionalsInAnyOrder) {
  const Case cases[] = {
      {.args = {"f"}, .positionals = {"f"}},
      {.args = {"f", "--json"}, .positionals = {"f"}, .values = {{"--json", ""}}},
      {.args = {"--json", "f"}, .positionals = {"f"}, .values = {{"--json", ""}}},
      {.args = {"--ticks", "5", "f"}, .positionals = {"f"}, .values = {{"--ticks", "5"}}},
      {.args = {"f", "--ticks=5"}, .positionals = {"f"}, .values = {{"--ticks", "5"}}},
      // An inline value is taken as written; the command checks its range.
      {.args = {"f", "--ticks=-5"}, .positionals = {"f"}, .values = {{"--ticks", "-5"}}},
      {.args = {"f", "--ticks", ""}, .positionals = {"f"}, .values = {{"--ticks", ""}}},
      {.args = {""}, .positionals = {""}},
      {.args = {"--", "-f"}, .positionals = {"-f"}},
      {.args = {"--json", "--", "--json"}, .positionals = {"--json"}, .values = {{"--json", ""}}},
      {.args = {"--", "--"}, .positionals = {"--"}},
  };
  for (const Case& c : cases)
    Expect(kFileSyntax, c);
}

// Each refusal names the offending argument; the hint about "--" is added only when the syntax has
// positionals, as the check after the loop shows.
TEST(TarvikctlArguments, RefusesWhatDoesNotFitNamingIt) {
  const Case cases[] = {
      {.args = {}, .error = "missing FILE"},
      {.args = {"--json"}, .error = "missing FILE"},
      {.args = {"a", "b"}, .error = "unexpected argument 'b'"},
      {.args = {"a", "b\nc"}, .error = "unexpected argument 'b?c'"},  // messages stay one line
      {.args = {"-f"}, .error = "unknown option '-f' (put -- before a value that starts with -)"},
      {.args = {"-1"}, .error = "unknown option '-1' (put -- before a value that starts with -)"},
      {.args = {"-"}, .error = "unknown option '-' (put -- before a value that starts with -)"},
      {.args = {"f", "--yaml"}, .error = "unknown option '--yaml'"},
      {.args = {"f", "--ticks"}, .error = "option --ticks needs a value N"},
      {.args = {"f", "--ticks", "-5"}, .error = "option --ticks needs a value N, not '-5'"},
      {.args = {"f", "--ticks", "--json"}, .error = "option --ticks needs a value N, not '--json'"},
      {.args = {"f", "--json=yes"}, .error = "option --json takes no value"},
      {.args = {"f", "--json", "--json"}, .error = "option --json is given twice"},
      {.args = {"--ticks", "1", "f", "--ticks=2"}, .error = "option --ticks is given twice"},
  };
  for (const Case& c : cases)
    Expect(kFileSyntax, c);
  // Without positionals there is nothing to put after "--".
  EXPECT_EQ(Parse("info", Syntax{.options = {{"--json"}}}, {"-x"}).error, "unknown option '-x'");
}

// The first positional chooses the verb, whose own syntax then governs the rest; "--" before the
// verb still lets the verb be read, and an optional positional may be left out.
TEST(TarvikctlArguments, VerbsChooseTheSyntaxOfTheRest) {
  const Case cases[] = {
      {.args = {"show"}, .verb = "show"},
      {.args = {"rename", "Sunset"}, .positionals = {"Sunset"}, .verb = "rename"},
      {.args = {"rename", "--", "-dark-"}, .positionals = {"-dark-"}, .verb = "rename"},
      {.args = {"--", "rename", "-h"}, .positionals = {"-h"}, .verb = "rename"},
      {.args = {"usermode"}, .verb = "usermode"},
      {.args = {"usermode", "3"}, .positionals = {"3"}, .verb = "usermode"},
      {.args = {"paint", "--tool", "1", "40", "1,2,3"},
       .positionals = {"40", "1,2,3"},
       .values = {{"--tool", "1"}},
       .verb = "paint"},
      {.args = {"rename", "--help"}, .help = true},
      {.args = {}, .error = "expected one of show, rename, usermode, paint"},
      {.args = {"bogus"},
       .error = "unknown command 'bogus'; expected one of show, rename, "
                "usermode, paint"},
      {.args = {"rename"}, .error = "missing NAME"},
      {.args = {"rename", "-dark-"},
       .error = "unknown option '-dark-' (put -- before a value "
                "that starts with -)"},
      {.args = {"show", "now"}, .error = "unexpected argument 'now'"},
      {.args = {"usermode", "3", "4"}, .error = "unexpected argument '4'"},
      {.args = {"paint", "40"}, .error = "missing R,G,B"},
      // A verb's options belong to it: not before it, not to another verb.
      {.args = {"--tool", "1", "paint", "40", "1,2,3"}, .error = "unknown option '--tool'"},
      {.args = {"show", "--tool", "1"}, .error = "unknown option '--tool'"},
  };
  for (const Case& c : cases)
    Expect(kVerbSyntax, c);
}

// The path gains the verb once it is recognised, even when help comes first ("-h paint 40" gives
// "cmd paint"); an unknown verb keeps just "cmd".
TEST(TarvikctlArguments, HelpAndMessagesNameTheVerb) {
  const struct {
    std::vector<std::string> args;
    const char* path;
  } cases[] = {
      {{"rename", "--help"}, "cmd rename"},
      {{"-h", "paint", "40"}, "cmd paint"},
      {{"bogus", "-h"}, "cmd"},
      {{"--help"}, "cmd"},
      {{"rename"}, "cmd rename"},
      {{"bogus"}, "cmd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Parse("cmd", kVerbSyntax, c.args).args.path, c.path);
  }
}

// Positionals come first, then each option in brackets with its value name; an optional positional
// is bracketed.
TEST(TarvikctlArguments, SynopsisFollowsTheDeclaration) {
  EXPECT_EQ(Synopsis("dump", kFileSyntax), "tarvikctl dump FILE [--json] [--ticks N]");
  // Index 2 is usermode and index 3 is paint, by their order in kVerbSyntax.
  EXPECT_EQ(Synopsis("lighting usermode", kVerbSyntax.verbs[2].syntax),
            "tarvikctl lighting usermode [N]");
  EXPECT_EQ(Synopsis("lighting paint", kVerbSyntax.verbs[3].syntax),
            "tarvikctl lighting paint BUTTON R,G,B [--tool T]");
}

}  // namespace
}  // namespace tarvik::ctl
