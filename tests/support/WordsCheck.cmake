# SPDX-License-Identifier: MIT
# cmake -DCHECK=<scripts/check-words.sh> -DWORK=<folder> -P WordsCheck.cmake
# Runs the words check on a small tree of its own and checks that it fails
# naming each place it must find, by file, line and words, and none of the
# program's own uses of the same words. The words are put together here, so
# that this file does not hold them itself.

set(d "described")
set(i "issue")
set(n "description")
set(p "Part")
string(CONCAT s "sp" "ec")
string(CONCAT member "QColor::" "Sp" "ec")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src" "${WORK}/docs")
file(WRITE "${WORK}/src/Found.cpp"
  "// Keeps to the ${d} layout.\n"
  "int x = 1; // as ${d} in ${p} 2.1\n"
  "// Why: see the\n"
  "// ${i} for it.\n"
  "/* the ${p}'s table */\n"
  "const char* why = \"what the ${s} says\";\n")
file(WRITE "${WORK}/docs/Found.md"
  "A line,\n"
  "and the\n"
  "${d} windows.\n"
  "The ${n} says so.\n")
file(WRITE "${WORK}/src/Own.cpp"
  "${member} kind = colour.${s}();\n"
  "// The description line holds a caption; a complete description follows.\n"
  "// Each part of the plot: PlotPart::Labels, PlotParts parts.\n"
  "// Specified in the header, aspects and respect; the issuer's key.\n")
file(WRITE "${WORK}/docs/design_${s}.txt" "Nothing to see.\n")

execute_process(COMMAND bash "${CHECK}" "${WORK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the words check passed a tree it must fail:\n${output}")
endif()

# Worked out by hand from the files above.
set(expected
  "src/Found.cpp:1: \"the ${d}\""
  "src/Found.cpp:2: \"as ${d}\""
  "src/Found.cpp:2: \"${p} 2.1\""
  "src/Found.cpp:3: \"the // ${i}\""
  "src/Found.cpp:5: \"${p}'s\""
  "src/Found.cpp:6: \"${s}\""
  "docs/Found.md:2: \"the ${d}\""
  "docs/Found.md:4: \"The ${n}\""
  "docs/design_${s}.txt: its name")
foreach(line ${expected})
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the words check does not name ${line}:\n${output}")
  endif()
endforeach()
string(FIND "${output}" "Own.cpp" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the words check names the program's own words:\n${output}")
endif()
