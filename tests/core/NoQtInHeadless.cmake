# SPDX-License-Identifier: GPL-3.0-or-later
# The headless libraries must build and run without a display or Qt: fail when
# any of their files includes a Qt header or names a Qt target.
set(found "")
foreach(dir core tiles library analysis particles import demo project reports)
  file(GLOB_RECURSE files ${ROOT}/src/${dir}/*.h ${ROOT}/src/${dir}/*.cpp ${ROOT}/src/${dir}/CMakeLists.txt)
  foreach(f ${files})
    file(STRINGS ${f} hits REGEX "#include[ \t]*<Q[A-Za-z]|Qt6::|QCustomPlot")
    if(hits)
      list(APPEND found "${f}: ${hits}")
    endif()
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "Qt used in a headless library:\n${found}")
endif()
