# SPDX-License-Identifier: MIT
# cmake -DBUILD=<build folder> -DROOT=<empty folder> -DEXPECTED=<file list>
#       -DHELP_CHECK=<installed_help_check> -P InstallTree.cmake
# Installs the build into ROOT as `cmake --install` does, compares the files
# with EXPECTED, and lets the help window find the installed help text.

file(REMOVE_RECURSE "${ROOT}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${ROOT}"
  OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT found)
file(STRINGS "${EXPECTED}" wanted)
list(SORT wanted)
if(NOT found STREQUAL wanted)
  string(REPLACE ";" "\n  " found "${found}")
  string(REPLACE ";" "\n  " wanted "${wanted}")
  message(FATAL_ERROR "installed:\n  ${found}\nexpected:\n  ${wanted}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env
    "QUADRIVEL_INSTALLED_PROGRAM=${ROOT}/bin/quadrivel" "${HELP_CHECK}"
  RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the help window did not show the installed help text")
endif()
