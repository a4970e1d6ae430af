#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/Options.h"

namespace chua::cli {
namespace {

constexpr char kOpening[] =
    R"sh(# bash completion for chua-sim                               -*- shell-script -*-
# Written from chua-sim's option and command tables by chua_sim_completion (cli/); do not
# edit it by hand: write it again with `build/release/cli/chua_sim_completion >
# packaging/chua-sim.bash` (the test CompletionScriptIsCurrent compares the two).

)sh";

constexpr char kClosing[] =
    R"sh(complete -F _chua_sim chua-sim
)sh";

// The parts, one after another (without the temporaries that `+` would make).
template <class... Parts>
std::string Cat(const Parts&... parts) {
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}

// What bash does to complete a value of `row`: the lines of a case branch, "" for nothing.
std::string Offer(const OptionInfo& row, const std::string& indent) {
  switch (row.completion) {
    case Completion::nothing: return {};
    case Completion::words:
      return Cat(indent, "COMPREPLY=($(compgen -W \"", row.words, "\" -- \"$cur\"))\n");
    case Completion::files:
      return Cat(indent, "_filedir", row.words.empty() ? "" : " ", row.words, "\n");
    case Completion::assignment:
      return Cat(indent, "# The names, each followed by \"=\" and its value.\n", indent,
                 "local names=\"", row.words, "\"\n", indent, "if [[ $cur != *=* ]]; then\n",
                 indent, "    COMPREPLY=($(compgen -W \"$names\" -S = -- \"$cur\"))\n", indent,
                 "    compopt -o nospace\n", indent, "fi\n");
  }
  return {};
}

// The rows of `name` that some command takes, each with the commands taking it.
struct Use {
  const OptionInfo* row;
  std::vector<std::string_view> commands;
};

std::vector<Use> UsesOf(std::string_view name) {
  std::vector<Use> uses;
  for (const CommandInfo& command : Commands())
    for (const Accepted& a : command.line.options) {
      if (a.name != name) continue;
      const OptionInfo* row = OptionRow(a.name, a.variant);
      Use* use = nullptr;
      for (Use& u : uses)
        if (u.row == row) use = &u;
      if (use == nullptr) use = &uses.emplace_back(Use{row, {}});
      use->commands.push_back(command.name);
    }
  return uses;
}

bool SameOffer(const OptionInfo& a, const OptionInfo& b) {
  return a.completion == b.completion && a.words == b.words;
}

// A comment line for each row some command takes: its values, meaning and fallback, and the
// commands of a variant.
std::string OptionList() {
  std::string text = "# The options:\n";
  for (const OptionInfo& row : OptionRows()) {
    for (const Use& use : UsesOf(row.name)) {
      if (use.row != &row) continue;
      std::string item = Cat(row.name, row.metavar.empty() ? "" : " ", row.metavar);
      item.resize(std::max<std::size_t>(item.size() + 2, 34), ' ');
      text += Cat("#   ", item, row.help);
      if (!row.fallback.empty()) text += Cat(" (", row.fallback, " unless given)");
      if (!row.variant.empty()) {
        text += " in";
        for (std::string_view c : use.commands) text += Cat(" ", c);
      }
      text += "\n";
    }
  }
  return text + "\n";
}

}  // namespace

std::string BashCompletion() {
  std::string text = kOpening;
  text += OptionList();
  text += "# The options each command takes.\n_chua_sim_options() {\n    case $1 in\n";
  std::string commands;
  for (const CommandInfo& command : Commands()) {
    text += Cat("        ", command.name, ") echo \"");
    for (const Accepted& a : command.line.options)
      if (a.name != "\n" && a.shown != Accepted::hidden) text += Cat(a.name, " ");
    text += "--help\" ;;\n";
    if (!commands.empty()) commands += ' ';
    commands += command.name;
  }
  text += "    esac\n}\n\n";
  text += R"sh(_chua_sim() {
    local cur prev words cword
    _init_completion -n = || return

    local commands=")sh" +
          commands + R"sh("
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]}
    case $prev in
)sh";
  std::vector<std::string_view> names;  // each option's name once, in the table's order
  for (const OptionInfo& row : OptionRows()) {
    bool seen = false;
    for (std::string_view n : names) seen = seen || n == row.name;
    if (!seen && row.values > 0) names.push_back(row.name);
  }
  std::vector<std::string_view> guessless;  // the options whose values are not guessed
  // Options whose values are completed alike share one branch, in the first one's place.
  struct Branch {
    std::vector<std::string_view> names;
    std::string body;
  };
  std::vector<Branch> branches;
  for (std::string_view name : names) {
    const std::vector<Use> uses = UsesOf(name);
    if (uses.empty()) continue;
    bool same = true;
    for (const Use& u : uses) same = same && SameOffer(*u.row, *uses.front().row);
    if (same && uses.front().row->completion == Completion::nothing) {
      guessless.push_back(name);
      continue;
    }
    std::string body;
    if (same) {
      body = Offer(*uses.front().row, "            ");
    } else {
      // One name, meanings that differ between commands: the common one for the others.
      body = "            case $command in\n";
      // The other commands' meaning last: bash takes the first pattern that matches.
      for (int common = 0; common < 2; ++common)
        for (const Use& u : uses) {
          if (u.row->variant.empty() != (common == 1)) continue;
          std::string pattern = common == 1 ? "*" : "";
          for (std::size_t c = 0; common == 0 && c < u.commands.size(); ++c)
            pattern += Cat(c == 0 ? "" : " | ", u.commands[c]);
          body += Cat("                ", pattern, ")\n", Offer(*u.row, "                    "),
                      "                    ;;\n");
        }
      body += "            esac\n";
    }
    auto alike = std::find_if(branches.begin(), branches.end(),
                              [&](const Branch& b) { return b.body == body; });
    if (alike != branches.end()) {
      alike->names.push_back(name);
    } else {
      branches.push_back(Branch{{name}, std::move(body)});
    }
  }
  for (const Branch& b : branches) {
    for (std::size_t i = 0; i < b.names.size(); ++i)
      text += Cat(i == 0 ? "        " : " | ", b.names[i]);
    text += Cat(")\n", b.body, "            return\n            ;;\n");
  }
  // Eight to a line, as the line would grow too long.
  for (std::size_t i = 0; i < guessless.size(); ++i)
    text += Cat(i == 0 ? "        " : i % 8 == 0 ? " | \\\n            " : " | ", guessless[i]);
  if (!guessless.empty()) text += ")\n            return\n            ;;\n";
  text += R"sh(    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_chua_sim_options "$command")" -- "$cur"))
)sh";
  for (const CommandInfo& command : Commands()) {
    if (command.line.wordCompletion != Completion::files) continue;
    text += Cat("    elif [[ $command == ", command.name, " ]]; then\n        _filedir",
                command.line.wordExtension.empty() ? "" : " ", command.line.wordExtension, "\n");
  }
  text += "    fi\n}\n\n";
  return text + kClosing;
}

}  // namespace chua::cli
