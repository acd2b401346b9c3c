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
    wusel_include_root(root ${target} ${folder})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${layer_UNPARSED_ARGUMENTS})
endfunction()

# wusel_include_root(VARIABLE TARGET FOLDER): makes the include root of the layer TARGET, a
# folder in the build tree that holds only a link to FOLDER, and sets VARIABLE to its path.
function(wusel_include_root variable target folder)
    get_filename_component(name ${folder} NAME)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${name})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
    endif()
    set(${variable} ${root} PARENT_SCOPE)
endfunction()
