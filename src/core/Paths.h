// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File name helpers in the program's own terms.
#include <string>

namespace pelora {

// "dir/a_xy_0001_0002.spe", "wno" -> "dir/a_xy_0001_0002.wno" (ext without the dot).
std::string ChangeExtension(const std::string& path, const std::string& ext);
// The folder of a file with a trailing separator ("dir/"), "" for a bare name.
std::string FolderOf(const std::string& path);
// The name without folder ("a_xy_0001_0002.spe").
std::string FileNameOf(const std::string& path);
// The name without folder and extension ("a_xy_0001_0002").
std::string StemOf(const std::string& path);
// The extension with its dot, "" when there is none.
std::string ExtensionOf(const std::string& path);
// A relative name expanded against the current directory.
std::string ExpandFileName(const std::string& path);

}  // namespace pelora
