# SPDX-License-Identifier: GPL-3.0-or-later
# What the checks of the source tree share: the lines of some files that match a pattern,
# and the failure that lists them.

# OUT: "file: line" for each line of the files (ARGN) that matches PATTERN. A line holding
# a ";" comes as its parts, as CMake lists do; each part still names its file.
function(source_lines_matching out pattern)
  set(found "")
  foreach(f ${ARGN})
    file(STRINGS ${f} hits REGEX "${pattern}")
    foreach(h ${hits})
      list(APPEND found "${f}: ${h}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Fails the check with WHAT and the lines, one a line, when there are any.
function(fail_on_lines what lines)
  if(lines)
    string(REPLACE ";" "\n" lines "${lines}")
    message(FATAL_ERROR "${what}:\n${lines}")
  endif()
endfunction()

# The program's own sources, the platform layer left out.
function(sources_outside_platform out root)
  file(GLOB_RECURSE files ${root}/src/*.h ${root}/src/*.cpp)
  list(FILTER files EXCLUDE REGEX "/src/core/platform/")
  set(${out} "${files}" PARENT_SCOPE)
endfunction()
