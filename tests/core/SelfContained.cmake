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
# Links are not followed, and the top folder is not searched down: a build folder inside
# the tree may hold a link to the whole file system (wine's drive Z:).
cmake_policy(SET CMP0009 NEW)
file(GLOB_RECURSE files
     ${ROOT}/src/* ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.sh ${ROOT}/tests/*.cmake
     ${ROOT}/tests/*CMakeLists.txt ${ROOT}/bench/* ${ROOT}/fuzz/* ${ROOT}/packaging/*
     ${ROOT}/tools/* ${ROOT}/.ci/*)
file(GLOB top ${ROOT}/CMakeLists.txt ${ROOT}/Makefile)
list(APPEND files ${top})
list(FILTER files EXCLUDE REGEX "\\.(png|svg)$")
list(REMOVE_ITEM files ${CMAKE_CURRENT_LIST_FILE})
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)
source_lines_matching(found "\\.\\./shared|/work/|/home/[a-z]" ${files})
fail_on_lines("files that reach outside the source tree" "${found}")
