// The one argument parser of tarvikctl. A command declares its syntax (options, positionals,
// verbs); Parse reads every argument before the command runs, so that a command touches
// nothing (file, keyboard, simulator) when its arguments are wrong or help was asked for.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::ctl {

using Args = std::vector<std::string>;

struct Option {
  std::string_view name = {};        // "--json"
  std::string_view value_name = {};  // "N" when the option takes a value; empty for a flag
  std::string_view short_name = {};  // "-f": the same option, stored under name
};

// Options every command takes, shown once in the overall help rather than in each synopsis:
// --quiet (-q) silences the line that says what changed, --verbose (-v) prints the frames
// exchanged with the keyboard.
extern const std::vector<Option> kCommonOptions;

struct Verb;

struct Syntax {
  std::vector<Option> options = {};
  std::vector<std::string_view> positionals = {};  // names for messages and the synopsis: "FILE"
  std::size_t optional_positionals = 0;            // how many of the last ones may be left out
  // When not empty, the first positional names one of these, and the rest of the arguments
  // follow that verb's syntax (one level: a verb's own verbs are not looked at).
  std::vector<Verb> verbs = {};
};

struct Verb {
  std::string_view name = {};
  Syntax syntax = {};
  std::string_view summary = {};  // what the verb does, its values and their ranges
  std::string_view example = {};  // arguments after the verb for the help page's example
  std::string_view alias = {};    // another spelling ("color"), chosen as the name
};

struct ParsedArgs {
  std::string path;   // the command and its verb ("lighting rename"), for messages
  std::string verb;   // the chosen verb, empty when the syntax has none
  bool help = false;  // -h or --help was given; nothing else was checked
  std::vector<std::string> positionals;       // after the verb
  std::map<std::string, std::string> values;  // options given; a flag's value is empty

  // The positional at index, or an empty text past the end.
  [[nodiscard]] const std::string& Positional(std::size_t index) const;
  [[nodiscard]] bool Has(std::string_view option) const;
  // Null when the option was not given.
  [[nodiscard]] const std::string* Value(std::string_view option) const;
};

struct ParseResult {
  ParsedArgs args;
  std::string error;  // empty when the arguments fit the syntax (or help was asked for)
};

// Options may come before, between or after positionals. "-h"/"--help" anywhere before "--"
// asks for help; everything after "--" is positional. A value option takes the next argument
// ("--ticks 5") or its inline value ("--ticks=5"); the next argument is never taken when it
// starts with '-', and neither is a positional outside "--", so "--help" never becomes a value.
[[nodiscard]] ParseResult Parse(std::string_view command, const Syntax& syntax, const Args& args);

// "tarvikctl dump FILE [--json]": one line, for the help page.
[[nodiscard]] std::string Synopsis(std::string_view path, const Syntax& syntax);

// 'text' for a message, control characters shown as '?' so that the message stays one line.
[[nodiscard]] std::string Quoted(std::string_view text);

// The verb of that name or alias, or null.
[[nodiscard]] const Verb* FindVerb(const Syntax& syntax, std::string_view name);

// The candidate nearest to a mistyped text, for "did you mean": the one candidate it is a
// prefix of, else the closest by edits when about a third of the text (at least one
// character) differs; empty when there is none or the nearest is not unique.
[[nodiscard]] std::string NearestName(std::string_view text,
                                      const std::vector<std::string_view>& candidates);

// " (did you mean NAME?)" for NearestName's answer, or an empty text.
[[nodiscard]] std::string DidYouMean(std::string_view text,
                                     const std::vector<std::string_view>& candidates);

}  // namespace tarvik::ctl
