# A test that the core libraries hold no mutable data of their own: nm lists no symbol in a data
# or bss section (B, b, D, d) but type information, vtables, guard variables, the one
# process-wide font cache, which locks itself, and the list of temporary files that the signal
# handlers remove, whose slots are claimed atomically. Run by ctest with NM and the LIBRARIES to check.
set(allowed "typeinfo|vtable|guard variable|\\(anonymous namespace\\)::Library\\(\\)::library")
string(APPEND allowed "|\\(anonymous namespace\\)::TemporaryFiles\\(\\)::files")
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND ${NM} -C --defined-only ${library} OUTPUT_VARIABLE symbols
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "nm could not read ${library}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[0-9a-f]+ [BbDd] (.*)$" AND NOT CMAKE_MATCH_1 MATCHES "${allowed}")
            message(FATAL_ERROR "${library} holds mutable data: ${CMAKE_MATCH_1}")
        endif()
    endforeach()
    message(STATUS "${library}: no mutable data")
endforeach()
