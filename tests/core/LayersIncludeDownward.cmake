# SPDX-License-Identifier: GPL-3.0-or-later
# Each library includes only its own layer and the layers below it: fail when a file
# under src/<layer> includes a header of a layer above it (or, for the desktop and the
# command line, one of the other front end's headers). Lowest layer first; layers
# that share a rank see each other's headers only when they are the same folder.
set(ranks
  "core" "tiles" "library" "analysis" "particles" "import" "demo" "project" "reports"
  "figures" "cli|ui" "app")
set(rank 0)
foreach(entry ${ranks})
  string(REPLACE "|" ";" names "${entry}")
  foreach(name ${names})
    set(rank_${name} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(found "")
foreach(entry ${ranks})
  string(REPLACE "|" ";" names "${entry}")
  foreach(dir ${names})
    file(GLOB_RECURSE files ${ROOT}/src/${dir}/*.h ${ROOT}/src/${dir}/*.cpp)
    foreach(f ${files})
      file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" used "${line}")
        if(NOT DEFINED rank_${used} OR used STREQUAL dir)
          continue()
        endif()
        if(rank_${used} GREATER rank_${dir} OR rank_${used} EQUAL rank_${dir})
          file(RELATIVE_PATH shown ${ROOT} ${f})
          list(APPEND found "${shown} (${dir}) includes ${used}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "An include runs up the layers:\n${found}")
endif()
