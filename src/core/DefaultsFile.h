#pragma once
// The user defaults file "UserDefault.usd": the 100-byte settings record.
#include <string>

#include "core/Workspace.h"

namespace pelora {

constexpr const char* kDefaultsFileName = "UserDefault.usd";

// "UserDefault.usd" expanded against the current directory now.
std::string FormDefaultsFileName();
// At start: reads the record from ws.DefaultsFileName (formed now when empty); a
// missing, short or unreadable file is replaced by the defaults, without a message.
void ReadDefaultsAtStart(Workspace& ws);
// "Default": forms the name, sets every setting to its default and writes the record.
void SetDefaults(Workspace& ws);
// Writes the record to the name formed last.
void WriteDefaultsFile(const Workspace& ws);

}  // namespace pelora
