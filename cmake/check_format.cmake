# A test that every C++ file of the project is formatted as .clang-format says: clang-format in
# its dry-run mode prints each difference and fails. Run by ctest with SOURCE_DIR.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h
    ${SOURCE_DIR}/geometry/*.cpp ${SOURCE_DIR}/geometry/*.h
    ${SOURCE_DIR}/world/*.cpp ${SOURCE_DIR}/world/*.h
    ${SOURCE_DIR}/colony/*.cpp ${SOURCE_DIR}/colony/*.h
    ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
    ${SOURCE_DIR}/window/*.cpp ${SOURCE_DIR}/window/*.h
    ${SOURCE_DIR}/runner/*.cpp ${SOURCE_DIR}/runner/*.h
    ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
    ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
    ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
    ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h)
# The page's C++, without the npm packages beside it.
file(GLOB web_sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/web/*.cpp ${SOURCE_DIR}/web/*.h)
list(APPEND sources ${web_sources})
find_program(CLANG_FORMAT clang-format REQUIRED)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status ERROR_VARIABLE differences)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "not formatted (run clang-format -i on these files):\n${differences}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files formatted")
