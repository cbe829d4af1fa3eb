#include "argument_parser.h"

#include <algorithm>

namespace tarvik::ctl {
namespace {

constexpr std::string_view kEndOfOptions = "--";

bool IsHelp(std::string_view arg) {
  return arg == "-h" || arg == "--help";
}

bool LooksLikeOption(std::string_view arg) {
  return arg.size() > 0 && arg[0] == '-';
}

const Option* FindOption(const Syntax& syntax, std::string_view name) {
  const auto found = std::find_if(syntax.options.begin(), syntax.options.end(),
                                  [&](const Option& option) { return option.name == name; });
  return found == syntax.options.end() ? nullptr : &*found;
}

std::string VerbList(const Syntax& syntax) {
  std::string list;
  for (const Verb& verb : syntax.verbs) {
    if (!list.empty()) list += ", ";
    list += verb.name;
  }
  return list;
}

// Walks the arguments once; stops at the first problem.
class Walk {
 public:
  Walk(std::string_view command, const Syntax& syntax, const Args& args)
      : syntax_(&syntax), args_(args) {
    result_.args.path = command;
  }

  ParseResult Run() {
    for (std::size_t i = 0; i < args_.size() && result_.error.empty(); ++i) {
      const std::string& arg = args_[i];
      if (!positional_only_ && arg == kEndOfOptions) {
        positional_only_ = true;
      } else if (!positional_only_ && LooksLikeOption(arg)) {
        TakeOption(i);
      } else {
        TakePositional(arg);
      }
    }
    if (result_.error.empty()) CheckCounts();
    return std::move(result_);
  }

 private:
  void TakeOption(std::size_t& i) {
    const std::string& arg = args_[i];
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const Option* option = FindOption(*syntax_, name);
    if (option == nullptr) {
      result_.error = "unknown option " + Quoted(arg);
      if (arg.rfind("--", 0) != 0 && !syntax_->positionals.empty()) {
        result_.error += " (put -- before a value that starts with -)";
      }
      return;
    }
    if (result_.args.values.count(name) != 0) {
      result_.error = "option " + name + " is given twice";
      return;
    }
    std::string value;
    if (option->value_name.empty()) {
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
      if (i + 1 < args_.size()) result_.error += ", not " + Quoted(args_[i + 1]);
      return;
    }
    result_.args.values.emplace(name, std::move(value));
  }

  void TakePositional(const std::string& arg) {
    if (!syntax_->verbs.empty() && !verb_chosen_) {
      const Verb* verb = FindVerb(*syntax_, arg);
      if (verb == nullptr) {
        result_.error =
            "unknown command " + Quoted(arg) + "; expected one of " + VerbList(*syntax_);
        return;
      }
      verb_chosen_ = true;
      syntax_ = &verb->syntax;
      result_.args.verb = arg;
      result_.args.path += " " + arg;
      return;
    }
    result_.args.positionals.push_back(arg);
  }

  void CheckCounts() {
    if (!syntax_->verbs.empty() && !verb_chosen_) {
      result_.error = "expected one of " + VerbList(*syntax_);
      return;
    }
    const std::vector<std::string_view>& names = syntax_->positionals;
    const std::size_t given = result_.args.positionals.size();
    const std::size_t required =
        names.size() - std::min(syntax_->optional_positionals, names.size());
    if (given < required) {
      result_.error = "missing " + std::string(names[given]);
    } else if (given > names.size()) {
      result_.error = "unexpected argument " + Quoted(result_.args.positionals[names.size()]);
    }
  }

  const Syntax* syntax_;
  const Args& args_;
  bool positional_only_ = false;
  bool verb_chosen_ = false;
  ParseResult result_;
};

// For the help page of "lighting rename --help": the verb named before "--", when it is one.
std::string HelpVerb(const Syntax& syntax, const Args& args) {
  for (const std::string& arg : args) {
    if (arg == kEndOfOptions) break;
    if (LooksLikeOption(arg)) continue;
    return FindVerb(syntax, arg) != nullptr ? arg : std::string();
  }
  return {};
}

}  // namespace

const std::string& ParsedArgs::Positional(std::size_t index) const {
  static const std::string kNone;
  return index < positionals.size() ? positionals[index] : kNone;
}

bool ParsedArgs::Has(std::string_view option) const {
  return Value(option) != nullptr;
}

const std::string* ParsedArgs::Value(std::string_view option) const {
  const auto found = values.find(std::string(option));
  return found == values.end() ? nullptr : &found->second;
}

ParseResult Parse(std::string_view command, const Syntax& syntax, const Args& args) {
  const auto end = std::find(args.begin(), args.end(), kEndOfOptions);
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
  const std::size_t first_optional =
      syntax.positionals.size() - std::min(syntax.optional_positionals, syntax.positionals.size());
  for (std::size_t i = 0; i < syntax.positionals.size(); ++i) {
    const std::string name(syntax.positionals[i]);
    line += " " + (i < first_optional ? name : "[" + name + "]");
  }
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
  const auto found = std::find_if(syntax.verbs.begin(), syntax.verbs.end(),
                                  [&](const Verb& verb) { return verb.name == name; });
  return found == syntax.verbs.end() ? nullptr : &*found;
}

}  // namespace tarvik::ctl
