# Runs one case of the Java cases in a fresh data folder, under the VM's JNI
# checks, and fails on a failed case, on any warning of the VM, or when
# standard error is not exactly the expected lines, in order.
#   cmake -DJAVA=... -DCLASSPATH=... -DLIBRARIES=... -DDATA=... -DCASE=...
#         -DEXPECTED_LOG="regex|regex" -P RunCase.cmake
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -cp ${CLASSPATH} -Djava.library.path=${LIBRARIES}
          -Dtandorel.data=${DATA} tandorel.jvmtest.Cases ${CASE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "case ${CASE} failed (${status}):\n${out}\n${err}")
endif()
if(out MATCHES "WARNING" OR err MATCHES "WARNING")
  message(FATAL_ERROR "the Java VM warned:\n${out}\n${err}")
endif()
string(REGEX REPLACE "\n$" "" err "${err}")
set(lines "")
if(NOT err STREQUAL "")
  string(REPLACE ";" "\\;" err "${err}")
  string(REPLACE "\n" ";" lines "${err}")
endif()
set(expected "")
if(NOT EXPECTED_LOG STREQUAL "")
  string(REPLACE "|" ";" expected "${EXPECTED_LOG}")
endif()
list(LENGTH lines count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "${count} lines on standard error, not ${wanted}:\n${err}")
endif()
foreach(line want IN ZIP_LISTS lines expected)
  if(NOT line MATCHES "${want}")
    message(FATAL_ERROR "standard error says\n  ${line}\nwhere it should match\n  ${want}")
  endif()
endforeach()
