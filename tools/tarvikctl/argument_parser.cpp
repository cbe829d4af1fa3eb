/*
 * Parses a command's arguments against its declared Syntax in one pass, and builds "did you mean"
 * hints for mistakes. Parse first scans the arguments up to "--" for -h/--help; if it finds one,
 * it returns a help result that names only the command and any verb it recognises. Otherwise a
 * Walk visits each argument in turn, sending options to TakeOption and everything else to
 * TakePositional, and it switches to the verb's syntax once the first positional picks a verb. The
 * first error stops the walk, and positional counts are checked only after a clean pass.
 */
#include "argument_parser.h"

#include <algorithm>

namespace tarvik::ctl {
namespace {

// Once this exact argument is seen, every later argument is a positional, even "-h" or one
// starting with '-'.
constexpr std::string_view kEndOfOptions = "--";

bool IsHelp(std::string_view arg) {
  return arg == "-h" || arg == "--help";
}

// Any text starting with '-' counts, including a lone "-" and negative numbers like "-3", so such
// values must come after "--" or be written inline as "--ticks=-3".
bool LooksLikeOption(std::string_view arg) {
  return arg.size() > 0 && arg[0] == '-';
}

const Option* FindIn(const std::vector<Option>& options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(), [&](const Option& option) {
    // The empty check stops an empty text from matching every option that has no short name.
    return option.name == name || (!option.short_name.empty() && option.short_name == name);
  });
  return found == options.end() ? nullptr : &*found;
}

const Option* FindOption(const Syntax& syntax, std::string_view name) {
  const Option* option = FindIn(syntax.options, name);
  // The command's own options are searched first, so a command option spelled like a common one
  // wins.
  return option != nullptr ? option : FindIn(kCommonOptions, name);
}

// Only long names are offered as suggestions, with the command's options before the common ones.
std::vector<std::string_view> OptionNames(const Syntax& syntax) {
  std::vector<std::string_view> names;
  for (const std::vector<Option>* options : {&syntax.options, &kCommonOptions}) {
    for (const Option& option : *options)
      names.push_back(option.name);
  }
  return names;
}

std::vector<std::string_view> VerbNames(const Syntax& syntax) {
  std::vector<std::string_view> names;
  for (const Verb& verb : syntax.verbs) {
    names.push_back(verb.name);
    // Aliases are candidates too, so a mistyped alias can still get a suggestion.
    if (!verb.alias.empty()) names.push_back(verb.alias);
  }
  return names;
}

std::string VerbList(const Syntax& syntax) {
  std::string list;
  for (const Verb& verb : syntax.verbs) {
    // Lists only primary names, for example "add, rename"; aliases are left out.
    if (!list.empty()) list += ", ";
    list += verb.name;
  }
  return list;
}

// Edits (insert, delete, replace) that turn a into b, case-insensitively.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Folds ASCII 'A'..'Z' by adding 32; every other byte is compared as it is.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // Uses one rolling row: after pass i, row[j] is the distance from the first i characters of a to
  // the first j of b; for example "colr" against "color" ends at 1.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value at j-1 before this pass overwrites it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
      // above+1 deletes a[i-1], row[j-1]+1 inserts b[j-1], and replace substitutes a character or
      // keeps a matching one.
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Walks the arguments once; stops at the first problem.
class Walk {
 public:
  // Only a reference to args is kept, so args must outlive the Walk; path starts as the command
  // name and gets the verb appended later.
  Walk(std::string_view command, const Syntax& syntax, const Args& args)
      : syntax_(&syntax), args_(args) {
    result_.args.path = command;
  }

  ParseResult Run() {
    // The loop uses an index because TakeOption may advance i past a value it consumed, and it
    // ends as soon as an error is set.
    for (std::size_t i = 0; i < args_.size() && result_.error.empty(); ++i) {
      const std::string& arg = args_[i];
      // Only the first "--" is consumed; a second one becomes a positional.
      if (!positional_only_ && arg == kEndOfOptions) {
        positional_only_ = true;
      } else if (!positional_only_ && LooksLikeOption(arg)) {
        TakeOption(i);
      } else {
        TakePositional(arg);
      }
    }
    // Counts are checked against the syntax current at the end, which is the verb's syntax when a
    // verb was chosen.
    if (result_.error.empty()) CheckCounts();
    return std::move(result_);
  }

 private:
  void TakeOption(std::size_t& i) {
    const std::string& arg = args_[i];
    // Only "--name=value" is split at '='. For "--ticks=5", equals is 7, name is "--ticks" and the
    // value is "5". A short "-n=3" keeps equals at npos, so the whole text is looked up as a name.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const Option* option = FindOption(*syntax_, name);
    if (option == nullptr) {
      result_.error = "unknown option " + Quoted(arg);
      // Suggestions are tried only for long forms, because the candidates are long names.
      const std::string suggestion =
          arg.rfind("--", 0) == 0 ? DidYouMean(name, OptionNames(*syntax_)) : std::string();
      result_.error += suggestion;
      // An unknown short-looking argument with no suggestion may be a value such as "-3", so the
      // hint about "--" is added when the syntax takes positionals.
      if (suggestion.empty() && arg.rfind("--", 0) != 0 && !syntax_->positionals.empty()) {
        result_.error += " (put -- before a value that starts with -)";
      }
      return;
    }
    // Values are keyed by the long name, so "-v" plus "--verbose" counts as giving the same option
    // twice.
    const std::string canonical(option->name);
    if (result_.args.values.count(canonical) != 0) {
      result_.error = "option " + canonical + " is given twice";
      return;
    }
    std::string value;
    if (option->value_name.empty()) {
      // Any '=' on a flag is refused, even an empty "--json=".
      if (equals != std::string::npos) {
        result_.error = "option " + name + " takes no value";
        return;
      }
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args_.size() && !LooksLikeOption(args_[i + 1])) {
      value = args_[++i];
    } else {
      result_.error = "option " + name + " needs a value " + std::string(option->value_name);
      // Names the refused argument, e.g. "option --ticks needs a value N, not '--json'".
      if (i + 1 < args_.size()) result_.error += ", not " + Quoted(args_[i + 1]);
      return;
    }
    result_.args.values.emplace(canonical, std::move(value));
  }

  void TakePositional(const std::string& arg) {
    // The verb is chosen from the first positional even when it comes after "--".
    if (!syntax_->verbs.empty() && !verb_chosen_) {
      const Verb* verb = FindVerb(*syntax_, arg);
      if (verb == nullptr) {
        const std::string suggestion = DidYouMean(arg, VerbNames(*syntax_));
        result_.error =
            "unknown command " + Quoted(arg) +
            (suggestion.empty() ? "; expected one of " + VerbList(*syntax_) : suggestion);
        return;
      }
      verb_chosen_ = true;
      // Later arguments follow the verb's syntax, but options seen before the verb were already
      // checked against the command's syntax. Because verb_chosen_ is now set, the verb's own
      // verbs are never looked at.
      syntax_ = &verb->syntax;
      result_.args.verb = verb->name;
      result_.args.path += " " + std::string(verb->name);
      return;
    }
    result_.args.positionals.push_back(arg);
  }

  void CheckCounts() {
    // Reached when no positional named a verb at all.
    if (!syntax_->verbs.empty() && !verb_chosen_) {
      result_.error = "expected one of " + VerbList(*syntax_);
      return;
    }
    const std::vector<std::string_view>& names = syntax_->positionals;
    const std::size_t given = result_.args.positionals.size();
    const std::size_t required =
        names.size() - std::min(syntax_->optional_positionals, names.size());
    if (given < required) {
      // names[given] is in range because given < required <= names.size().
      result_.error = "missing " + std::string(names[given]);
    } else if (given > names.size()) {
      result_.error = "unexpected argument " + Quoted(result_.args.positionals[names.size()]);
    }
  }

  // This is a pointer rather than a reference because it is redirected to the chosen verb's
  // syntax.
  const Syntax* syntax_;
  const Args& args_;
  bool positional_only_ = false;
  bool verb_chosen_ = false;
  ParseResult result_;
};

// For the help page of "lighting rename --help": the verb named before "--", when it is one.
std::string HelpVerb(const Syntax& syntax, const Args& args) {
  // Only the first non-option argument before "--" is tried; a separate option value such as the
  // "5" in "--ticks 5" counts as that argument, and a non-verb there gives the command's general
  // help.
  for (const std::string& arg : args) {
    if (arg == kEndOfOptions) break;
    if (LooksLikeOption(arg)) continue;
    const Verb* verb = FindVerb(syntax, arg);
    return verb != nullptr ? std::string(verb->name) : std::string();
  }
  return {};
}

}  // namespace

// Sits outside the anonymous namespace to match the extern declaration; FindOption and OptionNames
// read it at parse time.
const std::vector<Option> kCommonOptions = {{.name = "--quiet", .short_name = "-q"},
                                            {.name = "--verbose", .short_name = "-v"}};

const std::string& ParsedArgs::Positional(std::size_t index) const {
  // Being a function-local static, the returned empty text stays valid after the call.
  static const std::string kNone;
  return index < positionals.size() ? positionals[index] : kNone;
}

bool ParsedArgs::Has(std::string_view option) const {
  return Value(option) != nullptr;
}

const std::string* ParsedArgs::Value(std::string_view option) const {
  // The lookup uses the stored key, which is the long name, so asking for "-q" finds nothing.
  const auto found = values.find(std::string(option));
  return found == values.end() ? nullptr : &found->second;
}

ParseResult Parse(std::string_view command, const Syntax& syntax, const Args& args) {
  const auto end = std::find(args.begin(), args.end(), kEndOfOptions);
  // Help is looked for only before the first "--". In that case nothing else is checked, so an
  // unknown option next to --help raises no error.
  if (std::any_of(args.begin(), end, IsHelp)) {
    ParseResult result;
    result.args.help = true;
    result.args.path = command;
    result.args.verb = HelpVerb(syntax, args);
    if (!result.args.verb.empty()) result.args.path += " " + result.args.verb;
    return result;
  }
  return Walk(command, syntax, args).Run();
}

std::string Synopsis(std::string_view path, const Syntax& syntax) {
  std::string line = "tarvikctl " + std::string(path);
  // Uses the same clamp as CheckCounts, so the last optional_positionals names are bracketed:
  // "FILE [OUT]".
  const std::size_t first_optional =
      syntax.positionals.size() - std::min(syntax.optional_positionals, syntax.positionals.size());
  for (std::size_t i = 0; i < syntax.positionals.size(); ++i) {
    const std::string name(syntax.positionals[i]);
    line += " " + (i < first_optional ? name : "[" + name + "]");
  }
  // Only the command's own options are listed, by long name; kCommonOptions and short names are
  // left out.
  for (const Option& option : syntax.options) {
    line += " [" + std::string(option.name);
    if (!option.value_name.empty()) line += " " + std::string(option.value_name);
    line += "]";
  }
  return line;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text)
    quoted += static_cast<unsigned char>(c) < ' ' || c == '\x7f' ? '?' : c;
  return quoted + "'";
}

const Verb* FindVerb(const Syntax& syntax, std::string_view name) {
  const auto found = std::find_if(syntax.verbs.begin(), syntax.verbs.end(), [&](const Verb& verb) {
    return verb.name == name || (!verb.alias.empty() && verb.alias == name);
  });
  return found == syntax.verbs.end() ? nullptr : &*found;
}

std::string NearestName(std::string_view text, const std::vector<std::string_view>& candidates) {
  // An empty text gets no suggestion, since it is a prefix of every candidate.
  if (text.empty()) return {};
  std::vector<std::string_view> prefixed;
  for (const std::string_view candidate : candidates) {
    // Only strict prefixes count, so an exact match never lands in prefixed. Two or more prefixed
    // candidates are ambiguous, and the edit distance is then not tried.
    if (candidate.size() > text.size() && candidate.substr(0, text.size()) == text) {
      prefixed.push_back(candidate);
    }
  }
  if (prefixed.size() == 1) return std::string(prefixed[0]);
  if (!prefixed.empty()) return {};
  // The limit is a third of the length rounded up, at least 1: for "rnme" (4 characters) it is 2,
  // so "rename" at distance 2 is suggested if nothing else ties.
  const std::size_t allowed = std::max<std::size_t>(1, (text.size() + 2) / 3);
  std::string_view nearest;
  // best starts one above the limit, so only distances up to allowed can win.
  std::size_t best = allowed + 1;
  bool unique = false;
  for (const std::string_view candidate : candidates) {
    const std::size_t distance = EditDistance(text, candidate);
    if (distance < best) {
      best = distance;
      nearest = candidate;
      unique = true;
    } else if (distance == best) {
      unique = false;
    }
  }
  return unique ? std::string(nearest) : std::string();
}

std::string DidYouMean(std::string_view text, const std::vector<std::string_view>& candidates) {
  const std::string nearest = NearestName(text, candidates);
  return nearest.empty() ? std::string() : " (did you mean " + nearest + "?)";
}

}  // namespace tarvik::ctl
