# SPDX-License-Identifier: GPL-3.0-or-later
# The headless libraries must build and run without a display or Qt: fail when
# any of their files includes a Qt header or names a Qt target.
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)
set(files "")
foreach(dir core tiles library analysis particles import demo project reports)
  file(GLOB_RECURSE in ${ROOT}/src/${dir}/*.h ${ROOT}/src/${dir}/*.cpp ${ROOT}/src/${dir}/CMakeLists.txt)
  list(APPEND files ${in})
endforeach()
source_lines_matching(found "#include[ \t]*<Q[A-Za-z]|Qt6::|QCustomPlot" ${files})
fail_on_lines("Qt used in a headless library" "${found}")
