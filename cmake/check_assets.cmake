# cmake -DMAKE_ASSETS=... -DRESOURCES=... -DOUT=... -P check_assets.cmake: make-assets writes into
# OUT exactly the files that are in RESOURCES, byte for byte.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${MAKE_ASSETS} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-assets failed: ${status}")
endif()
file(GLOB_RECURSE written RELATIVE ${OUT} ${OUT}/*)
file(GLOB_RECURSE committed RELATIVE ${RESOURCES} ${RESOURCES}/*)
list(SORT written)
list(SORT committed)
if(NOT written STREQUAL committed)
    message(FATAL_ERROR "make-assets wrote ${written}\nresources/ holds ${committed}")
endif()
foreach(name IN LISTS written)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name}
                            ${RESOURCES}/${name} RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "resources/${name} is not what make-assets draws: run "
                            "make-assets resources")
    endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
