# SPDX-License-Identifier: GPL-3.0-or-later
# A fresh clone builds and tests with nothing beside it: the real test data lie in the
# repository, and no source, build or script file names a folder outside it (a sibling
# checkout's data, one machine's home or work folder).
if(NOT IS_DIRECTORY "${REAL_DATA}" OR NOT EXISTS "${REAL_DATA}/README.md")
  message(FATAL_ERROR "the real test data are not at ${REAL_DATA}")
endif()
file(REAL_PATH "${REAL_DATA}" data)
file(REAL_PATH "${ROOT}" root)
string(FIND "${data}/" "${root}/" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "the real test data ${data} lie outside the source tree ${root}")
endif()
set(found "")
# Links are not followed, and the top folder is not searched down: a build folder inside
# the tree may hold a link to the whole file system (wine's drive Z:).
cmake_policy(SET CMP0009 NEW)
file(GLOB_RECURSE files
     ${ROOT}/src/* ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.sh ${ROOT}/tests/*.cmake
     ${ROOT}/tests/*CMakeLists.txt ${ROOT}/bench/* ${ROOT}/fuzz/* ${ROOT}/packaging/*
     ${ROOT}/tools/* ${ROOT}/.ci/*)
file(GLOB top ${ROOT}/CMakeLists.txt ${ROOT}/Makefile)
list(APPEND files ${top})
foreach(f ${files})
  if(f STREQUAL CMAKE_CURRENT_LIST_FILE OR f MATCHES "\\.(png|svg)$")
    continue()
  endif()
  file(STRINGS ${f} hits REGEX "\\.\\./shared|/work/|/home/[a-z]")
  if(hits)
    list(APPEND found "${f}: ${hits}")
  endif()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "files that reach outside the source tree:\n${found}")
endif()
