# SPDX-License-Identifier: GPL-3.0-or-later
# Names are UTF-8 in the program and reach std::filesystem only through the platform
# layer's PathFromUtf8 and Utf8FromPath (libstdc++ on Windows reads a narrow string in the
# ANSI code page): fail when another source file builds a path from a string explicitly
# (fs::path(name), fs::path p(name); a literal is ASCII and may stay) or turns a path back
# with .string() or .generic_string(), or hands a narrow name to the C library's fopen,
# remove or rename (platform::OpenStream, RemoveFile, ReplaceName). A string handed to a function that takes a path
# converts silently and cannot be told apart from a path here: that is for review.
set(make "(fs|std::filesystem)::path[ \t]*(\\(|{)|(fs|std::filesystem)::path[ \t]+[A-Za-z_][A-Za-z_0-9]*[ \t]*(\\(|{)")
set(back "\\.(generic_)?string\\(\\)|std::(fopen|remove|rename)[ \t]*\\([^;]*c_str\\(\\)")
set(literal "(fs|std::filesystem)::path([ \t]+[A-Za-z_][A-Za-z_0-9]*)?[ \t]*(\\(\"[^\"]*\"\\)|{\"[^\"]*\"}|\\(\\)|{})")
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)
sources_outside_platform(files ${ROOT})
source_lines_matching(lines "${make}|${back}" ${files})
set(found "")
foreach(line ${lines})
  string(REGEX REPLACE "${literal}" "" rest "${line}")
  if(rest MATCHES "${make}|${back}")
    list(APPEND found "${line}")
  endif()
endforeach()
fail_on_lines("paths made from or turned into narrow strings outside src/core/platform/ (use platform::PathFromUtf8 and platform::Utf8FromPath)" "${found}")
