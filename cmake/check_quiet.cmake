# cmake [-DSTDOUT=ALLOWED] -P check_quiet.cmake -- COMMAND...: runs the command and fails when it
# fails or prints anything, on standard output too unless it is ALLOWED: the validators and man's
# warnings say nothing about a good file.
set(command)
set(seen_dashes FALSE)
foreach(i RANGE 1 ${CMAKE_ARGC})
    if(seen_dashes AND DEFINED CMAKE_ARGV${i})
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
        set(seen_dashes TRUE)
    endif()
endforeach()
execute_process(COMMAND ${command} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(STDOUT STREQUAL "ALLOWED")
    set(out "")
endif()
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL "")
    message(FATAL_ERROR "${command}\nexit status ${status}\n${out}${err}")
endif()
