# A test that the core libraries hold no mutable data of their own: objdump lists no object in a
# writable data section (.data, .bss and their thread-local kin) but guard variables, the
# pointers the compiler makes for the exception tables (DW.ref.*: the personality routine, the
# types caught), the one process-wide font cache, which locks itself, and the list of temporary
# files that the signal handlers remove, whose slots are claimed atomically. Data that is only
# written while the program is loaded (.data.rel.ro: tables of pointers, type information,
# vtables) is read-only. Run by ctest with OBJDUMP and the LIBRARIES to check.
set(allowed "guard variable|DW\\.ref\\.|\\(anonymous namespace\\)::Library\\(\\)::library")
string(APPEND allowed "|\\(anonymous namespace\\)::TemporaryFiles\\(\\)::files")
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND ${OBJDUMP} -t -C ${library} OUTPUT_VARIABLE symbols
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "objdump could not read ${library}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        # ADDRESS FLAGS SECTION<TAB>SIZE NAME, with the object flag O for data.
        if(line MATCHES "^[0-9a-f]+ [^\t]* O ([^ \t]+)\t[0-9a-f]+ (.*)$")
            set(section "${CMAKE_MATCH_1}")
            set(name "${CMAKE_MATCH_2}")
            if(section MATCHES "^\\.(data|bss|tdata|tbss)(\\.|$)"
               AND NOT section MATCHES "^\\.data\\.rel\\.ro(\\.|$)"
               AND NOT name MATCHES "${allowed}")
                message(FATAL_ERROR "${library} holds mutable data: ${name} (${section})")
            endif()
        endif()
    endforeach()
    message(STATUS "${library}: no mutable data")
endforeach()
