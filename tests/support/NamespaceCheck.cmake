# SPDX-License-Identifier: MIT
# cmake -DCHECK=<scripts/check-namespaces.sh> -DWORK=<folder> -P NamespaceCheck.cmake
# Runs the namespace check on a small tree of its own: it must fail naming
# each wrong opening and using-directive by file and line, name none of the
# right ones, and pass the tree once the wrong files are gone.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src/model" "${WORK}/src/output" "${WORK}/src/files" "${WORK}/src/app")
file(WRITE "${WORK}/src/model/Value.h"
  "#pragma once\n"
  "namespace qdv {\n"
  "struct Value {};\n"
  "} // namespace qdv\n")
file(WRITE "${WORK}/src/output/Chart.h"
  "#pragma once\n"
  "namespace qdv {\n"
  "struct Portfolio;\n"
  "}\n"
  "\n"
  "namespace qdv::files {\n"
  "class FileWindow;\n"
  "\n"
  "struct FolderContents;\n"
  "} // namespace qdv::files\n"
  "\n"
  "namespace qdv::output {\n"
  "void draw(const Portfolio& p, files::FileWindow& w);\n"
  "} // namespace qdv::output\n")
file(WRITE "${WORK}/src/output/Chart.cpp"
  "#include \"output/Chart.h\"\n"
  "namespace qdv::output {\n"
  "using files::FileWindow;\n"
  "namespace {\n"
  "int twice(int x) { return 2 * x; }\n"
  "} // namespace\n"
  "} // namespace qdv::output\n")
file(WRITE "${WORK}/src/app/main.cpp"
  "namespace {\n"
  "int answer() { return 0; }\n"
  "} // namespace\n"
  "int main() { return answer(); }\n")
file(WRITE "${WORK}/src/files/Wrong.h"
  "#pragma once\n"
  "namespace qdv::datafile {\n"
  "void encode();\n"
  "}\n"
  "namespace qdv {\n"
  "struct Portfolio;\n"
  "class Form5 {};\n"
  "}\n"
  "namespace qdv::files {\n"
  "namespace files {\n"
  "class FileListBox;\n"
  "}\n"
  "}\n")
file(WRITE "${WORK}/src/files/Wrong.cpp"
  "#include \"files/Wrong.h\"\n"
  "using namespace qdv::output;\n"
  "namespace qdv::output {\n"
  "void draw() {}\n"
  "}\n"
  "namespace qdv::files {\n"
  "    using namespace output;\n"
  "namespace detail {\n"
  "}\n"
  "namespace qdv::model {\n"
  "class Value;\n"
  "}\n"
  "namespace qdv {\n"
  "}\n"
  "}\n")

execute_process(COMMAND bash "${CHECK}" "${WORK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the namespace check passed a tree it must fail:\n${output}")
endif()

# Worked out by hand from the files above: every opening that is neither
# the room's own, anonymous, nor a block of forward declarations alone.
set(expected
  "src/files/Wrong.h:2: \"namespace qdv::datafile\""
  "src/files/Wrong.h:5: \"namespace qdv\" declares more"
  "src/files/Wrong.h:10: \"namespace files\""
  "src/files/Wrong.cpp:2: \"using namespace qdv::output\""
  "src/files/Wrong.cpp:3: \"namespace qdv::output\" declares more"
  "src/files/Wrong.cpp:7: \"using namespace output\""
  "src/files/Wrong.cpp:8: \"namespace detail\""
  "src/files/Wrong.cpp:10: \"namespace qdv::model\""
  "src/files/Wrong.cpp:13: \"namespace qdv\" declares more")
foreach(line ${expected})
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the namespace check does not name ${line}:\n${output}")
  endif()
endforeach()
foreach(right "Wrong.h:9:" "Value.h" "Chart.h" "Chart.cpp" "main.cpp")
  string(FIND "${output}" "${right}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the namespace check names a right opening (${right}):\n${output}")
  endif()
endforeach()

file(REMOVE "${WORK}/src/files/Wrong.h" "${WORK}/src/files/Wrong.cpp")
execute_process(COMMAND bash "${CHECK}" "${WORK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the namespace check fails a tree that follows the rooms:\n${output}")
endif()
