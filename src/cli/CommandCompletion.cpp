// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli completion bash: a bash completion script made from the command definitions
// themselves, so a new command or option completes without touching a script by hand.
#include <cstdio>
#include <memory>
#include <string>

#include "cli/CliContext.h"

namespace pelora {

namespace {

// "--json --help -q --quiet": the option names of one command (positionals have none).
std::string OptionWords(const CLI::App& app) {
  std::string words;
  for (const CLI::Option* opt : app.get_options()) {
    for (const std::string& s : opt->get_snames()) words += (words.empty() ? "-" : " -") + s;
    for (const std::string& l : opt->get_lnames()) words += (words.empty() ? "--" : " --") + l;
  }
  return words;
}

std::string BashCompletion(const CLI::App& app) {
  std::string commands, cases;
  for (const CLI::App* sub : app.get_subcommands({})) {
    commands += (commands.empty() ? "" : " ") + sub->get_name();
    cases += "    " + sub->get_name() + ") words=\"" + OptionWords(*sub) + "\" ;;\n";
  }
  const std::string name = app.get_name();
  return "# bash completion for " + name + " (made by `" + name + " completion bash`)\n" +
         "_pelora_cli() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} command=\"\" words w\n"
         "  for w in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
         "    case $w in " +
         [&] {
           std::string alternatives = commands;
           for (auto& c : alternatives)
             if (c == ' ') c = '|';
           return alternatives;
         }() +
         ") command=$w; break ;; esac\n"
         "  done\n"
         "  case $command in\n"
         "    \"\") words=\"" +
         commands + " " + OptionWords(app) + "\" ;;\n" + cases +
         "  esac\n"
         "  # Past the command a word that is no option is a file: bash's own completion.\n"
         "  if [[ -z $command || $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "  fi\n"
         "}\n"
         "complete -o default -F _pelora_cli " +
         name + "\n";
}

void AddCompletionCommand(CLI::App& app, CliContext&) {
  auto shell = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand(
      "completion", "print a shell completion script: source <(pelora-cli completion bash)");
  cmd->add_option("shell", *shell, "the shell: bash")->required()->check(CLI::IsMember({"bash"}));
  cmd->callback([&app, shell] { std::fputs(BashCompletion(app).c_str(), stdout); });
}

}  // namespace

static const CommandRegistration reg(AddCompletionCommand);

}  // namespace pelora
