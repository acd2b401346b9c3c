# wusel_layer(TARGET FOLDER [BELOW...] [EXCLUDE FILE...]): a static library of the .cpp files in
# FOLDER (without the excluded ones) that links the layers BELOW it. Its include root, in the
# build tree, holds nothing but a link named after the folder's last part to the folder itself,
# so "FOLDER/header.h" is found through it and the other layers' folders are not.
function(wusel_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "EXCLUDE")
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    foreach(excluded IN LISTS layer_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${excluded})
    endforeach()
    add_library(${target} STATIC ${sources})
    get_filename_component(name ${folder} NAME)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${name})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${layer_UNPARSED_ARGUMENTS})
endfunction()
