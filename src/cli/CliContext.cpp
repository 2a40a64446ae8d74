#include "cli/CliContext.h"

#include <omp.h>

#include "core/DefaultsFile.h"
#include "core/Paths.h"

namespace pelora {

namespace {
std::vector<CommandAdder>& Registry() {
  static std::vector<CommandAdder> adders;
  return adders;
}
}  // namespace

CommandRegistration::CommandRegistration(CommandAdder adder) {
  Registry().push_back(adder);
}
const std::vector<CommandAdder>& RegisteredCommands() {
  return Registry();
}

void CliContext::Prepare(Workspace& ws) {
  ws.Format.DecimalSeparator = DecimalComma ? ',' : '.';
  if (Threads > 0) omp_set_num_threads(Threads);
  Host.Quiet = Quiet;
  ws.DefaultsFileName =
      SettingsFile.empty() ? FormDefaultsFileName() : ExpandFileName(SettingsFile);
  ReadDefaultsAtStart(ws);
}

std::pair<int, int> ParsePair(const std::string& text, const std::string& option) {
  auto comma = text.find(',');
  auto a = comma == std::string::npos ? std::nullopt : TryParseInt(text.substr(0, comma));
  auto b = comma == std::string::npos ? std::nullopt : TryParseInt(text.substr(comma + 1));
  if (!a || !b) throw CLI::ValidationError(option, "'" + text + "' is not of the form X,Y");
  return {static_cast<int>(*a), static_cast<int>(*b)};
}

}  // namespace pelora
