# The include check against a small tree with one include the wrong way
# for each rule and some that are right: it must fail and name exactly the
# wrong ones.
#
#   cmake -DCHECK=<include_direction.cmake> -DWORK_DIR=<scratch folder> -P include_direction_faults.cmake

file(REMOVE_RECURSE "${WORK_DIR}")

# File, its include, and whether that include goes the wrong way.
set(cases
  "platform/clock.cpp" "toolkit/cell_buffer.h" wrong
  "platform/clock.cpp" "platform/dos.h" right
  "toolkit/window.cpp" "messages/message_catalog.h" wrong
  "toolkit/window.cpp" "platform/cp437.h" right
  "screen/clock_face.cpp" "core/station.h" wrong
  "tnc/host_mode.h" "channel/channel_record.h" wrong
  "tnc/poll_cycle.cpp" "tnc/monitor/port_buffer.h" wrong
  "tnc/poll_cycle.cpp" "tnc/host_mode.h" right
  "tnc/heard/heard_list.cpp" "channel/channel_record.h" right
  "channel/input_line.cpp" "tnc/notepad/notepad.h" wrong
  "channel/input_line.cpp" "tnc/port_record.h" right
  "core/station.cpp" "tnc/notepad/notepad.h" right)

list(LENGTH cases items)
math(EXPR last "${items} - 3")
foreach(c RANGE 0 ${last} 3)
  math(EXPR i "${c} + 1")
  list(GET cases ${c} file)
  list(GET cases ${i} included)
  file(APPEND "${WORK_DIR}/${file}" "#include \"${included}\"\n#include <vector>\n")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong includes:\n${out}${err}")
endif()
foreach(c RANGE 0 ${last} 3)
  math(EXPR i "${c} + 1")
  math(EXPR k "${c} + 2")
  list(GET cases ${c} file)
  list(GET cases ${i} included)
  list(GET cases ${k} kind)
  string(FIND "${err}" "${file}: #include \"${included}\"" at)
  if(kind STREQUAL "wrong" AND at EQUAL -1)
    message(FATAL_ERROR "not named: ${file} including ${included}\n${err}")
  elseif(kind STREQUAL "right" AND NOT at EQUAL -1)
    message(FATAL_ERROR "named though right: ${file} including ${included}\n${err}")
  endif()
endforeach()

# A folder with code the check does not know is an error of its own.
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/radio/CMakeLists.txt" "")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -P "${CHECK}"
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(result EQUAL 0 OR NOT err MATCHES "radio")
  message(FATAL_ERROR "an unknown folder went unchecked:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
