# SPDX-License-Identifier: MIT
# cmake -DCHECK=<left_open_check> -DREPORT=<json file> -P LeftOpenCheck.cmake
# Runs the tests that leave a window open and checks, from gtest's own
# report, that each of them failed naming its window, that the tests after
# them passed (the window was taken away), and that the run failed.

file(REMOVE "${REPORT}")
execute_process(COMMAND "${CHECK}" "--gtest_output=json:${REPORT}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "a run with windows left open passed:\n${output}")
endif()
if(NOT EXISTS "${REPORT}")
  message(FATAL_ERROR "no report (${status}):\n${output}")
endif()
file(READ "${REPORT}" report)

# test name -> the text its failure must hold; empty: it must pass.
set(expected
  "AWindowLeftOpenFailsItsTest=windows left open: QWidget Forgotten \"Left behind\""
  "TheTestAfterItFindsNoWindow="
  "ADialogLeftOpenFailsItsTest=windows left open: QDialog Form9"
  "TheTestAfterTheDialogFindsNoWindow=")

string(JSON suite GET "${report}" testsuites 0)
string(JSON count LENGTH "${suite}" testsuite)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "${count} tests ran, ${wanted} expected:\n${output}")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${suite}" testsuite ${i} name)
  set(failures "")
  string(JSON reported ERROR_VARIABLE none LENGTH "${suite}" testsuite ${i} failures)
  if(NOT none AND reported GREATER 0)
    math(EXPR lastFailure "${reported} - 1")
    foreach(f RANGE ${lastFailure})
      string(JSON failure GET "${suite}" testsuite ${i} failures ${f} failure)
      string(APPEND failures "${failure}\n")
    endforeach()
  endif()
  set(found FALSE)
  foreach(entry ${expected})
    string(REGEX MATCH "^([^=]*)=(.*)$" matched "${entry}")
    if(CMAKE_MATCH_1 STREQUAL name)
      set(found TRUE)
      set(text "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "unexpected test ${name}")
  endif()
  if(text STREQUAL "")
    if(NOT failures STREQUAL "")
      message(FATAL_ERROR "${name} failed: ${failures}")
    endif()
  else()
    string(FIND "${failures}" "${text}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${name} did not fail with \"${text}\": ${failures}\n${output}")
    endif()
  endif()
endforeach()
