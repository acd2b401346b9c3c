# The browser edition: the core compiled to WebAssembly with emscripten (emcmake cmake ...), the
# headless runner for node, the core's unit tests for node and the page's module. The pictures
# and the raster font's glyphs come from make-web-resources of a native build of the same source
# (WUSEL_NATIVE_BUILD), so the build needs none of the picture and font libraries; the tests
# compare this build's programs with that build's. ./dev web build makes both.
set(WUSEL_NATIVE_BUILD "" CACHE PATH "A native build tree of the same source")
set(WUSEL_WEB_RESOURCES ${WUSEL_NATIVE_BUILD}/web_resources.cpp)
if(NOT EXISTS "${WUSEL_WEB_RESOURCES}")
    message(FATAL_ERROR "WUSEL_NATIVE_BUILD must name a native build tree that has built the "
                        "target web-resources; ./dev web build makes both")
endif()

# SIMD128 (every browser that has WebAssembly's exceptions but Safari before 16.4) for the
# neighbour filter's vector path; the compiler may vectorise elsewhere too, with the same bits: it
# never reassociates floating point. Link-time optimisation lets it inline across the layers'
# libraries (with 2000 dispersed ants 6 % fewer instructions, measured at its introduction).
add_compile_options(-fwasm-exceptions -msimd128 -flto)
add_link_options(-fwasm-exceptions -flto -sALLOW_MEMORY_GROWTH=1)

include(cmake/layers.cmake)
# What needs libjpeg, libpng, giflib, FreeType or fontconfig has a counterpart in platform/web/.
wusel_layer(wusel_platform platform EXCLUDE pictures.cpp font.cpp gif_stream.cpp giflib_stream.cpp
    terminal.cpp)
target_sources(wusel_platform PRIVATE platform/web/pictures.cpp platform/web/font.cpp
    platform/web/gif_stream.cpp platform/web/terminal.cpp ${WUSEL_WEB_RESOURCES})
target_include_directories(wusel_platform PUBLIC ${WUSEL_VERSION_ROOT})
# The glyph tables place each glyph from the top of its cell, so the font needs no ascender.
set_source_files_properties(platform/web/font.cpp PROPERTIES COMPILE_OPTIONS
    -Wno-unused-private-field)
wusel_layer(wusel_geometry geometry wusel_platform)
wusel_layer(wusel_world world wusel_geometry)
wusel_layer(wusel_colony colony wusel_world)
wusel_layer(wusel_app app wusel_colony)
wusel_layer(wusel_runner runner wusel_app EXCLUDE main.cpp)

# Node runs a program with the files of the machine (NODERAWFS) and compiles its module at once.
set(WUSEL_NODE_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
    -sENVIRONMENT=node)
add_executable(wuselgarten-headless runner/main.cpp)
target_link_libraries(wuselgarten-headless PRIVATE wusel_runner)
target_link_options(wuselgarten-headless PRIVATE ${WUSEL_NODE_OPTIONS})

# The core's unit tests that need neither the native programs nor threads nor the picture
# libraries' test helpers, against GoogleTest built from Debian's source.
set(GTEST_ROOT /usr/src/googletest/googletest CACHE PATH "GoogleTest's source (Debian's googletest)")
add_library(wusel_gtest STATIC ${GTEST_ROOT}/src/gtest-all.cc ${GTEST_ROOT}/src/gtest_main.cc)
target_include_directories(wusel_gtest SYSTEM PUBLIC ${GTEST_ROOT}/include PRIVATE ${GTEST_ROOT})
target_compile_options(wusel_gtest PRIVATE -w)
wusel_layer(wusel_test_support tests/support wusel_runner EXCLUDE gif_film.cpp)
target_link_libraries(wusel_test_support PUBLIC wusel_gtest)
file(GLOB WUSEL_WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
# Left to the native build: the tests of the native programs, of films read back with giflib
# (and gif_streams, which compares the GIF encoder with giflib) and of the picture libraries,
# those of processes, signals and FIFOs (output_file, output_guard, sweep_outputs), and
# avx512_filter and simd128_filter, which emulate their paths' instructions with SIMDe's headers
# (this build runs the SIMD128 path itself).
foreach(native_only
        avx512_filter canvas film_command gif_streams gif_writer headless_program headless_usage
        numbered_png output_file output_guard pictures program_help resources measure session_film
        simd128_filter startup_faults state_command stats_command sweep_jobs sweep_merge
        sweep_outputs sweep_run sweep_usage view_command)
    list(REMOVE_ITEM WUSEL_WEB_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/${native_only}_test.cpp)
endforeach()
add_executable(wusel_web_tests ${WUSEL_WEB_TEST_SOURCES})
target_link_libraries(wusel_web_tests PRIVATE wusel_test_support)
target_compile_definitions(wusel_web_tests PRIVATE WUSEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_options(wusel_web_tests PRIVATE ${WUSEL_NODE_OPTIONS})

add_executable(sincos-check tools/sincos_check/sincos_check.cpp)
target_link_options(sincos-check PRIVATE ${WUSEL_NODE_OPTIONS})

# The tests: the core's unit tests under node (but the two that need threads), and
# the programs of this build against those of the native one.
enable_testing()
find_program(WUSEL_NODE node REQUIRED)
add_test(NAME web_core_tests COMMAND ${WUSEL_NODE} $<TARGET_FILE:wusel_web_tests>
    --gtest_filter=-TwoWorlds.OnTwoThreadsAtOnceEachEndsAsAlone)
add_test(NAME web_runner_fidelity COMMAND ${WUSEL_NODE} --test
    ${CMAKE_SOURCE_DIR}/web/tests/runner_fidelity.test.mjs)
set_tests_properties(web_runner_fidelity PROPERTIES ENVIRONMENT
    "NATIVE_RUNNER=${WUSEL_NATIVE_BUILD}/wuselgarten-headless;NODE_RUNNER=$<TARGET_FILE:wuselgarten-headless>;SCENARIOS=${CMAKE_SOURCE_DIR}/tests/web")
add_test(NAME web_sincos_check COMMAND ${WUSEL_NODE} --test
    ${CMAKE_SOURCE_DIR}/web/tests/sincos.test.mjs)
set_tests_properties(web_sincos_check PROPERTIES ENVIRONMENT
    "NATIVE_SINCOS=${WUSEL_NATIVE_BUILD}/sincos-check;NODE_SINCOS=$<TARGET_FILE:sincos-check>")

# The page: the core's module for the page's worker, with the thin shell of web/ over it, and the
# static folder site/ that serves it: the page's files, the module, the charting library from
# web/node_modules (npm ci) and the icons.
wusel_layer(wusel_web web wusel_runner EXCLUDE page_api.cpp)
add_executable(wuselgarten-page web/page_api.cpp)
target_link_libraries(wuselgarten-page PRIVATE wusel_web)
set_target_properties(wuselgarten-page PROPERTIES OUTPUT_NAME wuselgarten
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
target_link_options(wuselgarten-page PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=WuselgartenModule
    -sENVIRONMENT=worker -sEXPORTED_FUNCTIONS=_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8)
set(WUSEL_UPLOT ${CMAKE_SOURCE_DIR}/web/node_modules/uplot/dist)
if(NOT EXISTS ${WUSEL_UPLOT}/uPlot.iife.min.js)
    message(FATAL_ERROR "the charting library is missing: run npm ci in web/ (./dev web does)")
endif()
file(GLOB WUSEL_SITE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
add_custom_target(site ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSITE=${CMAKE_BINARY_DIR}/site
            -DUPLOT=${WUSEL_UPLOT} -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
    DEPENDS wuselgarten-page ${WUSEL_SITE_FILES} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
    COMMENT "Putting the page together in site/"
    VERBATIM)

# The page in headless Chromium (web/tests/page.test.mjs), against the native runner.
add_test(NAME web_page_in_chromium COMMAND ${WUSEL_NODE} --test
    ${CMAKE_SOURCE_DIR}/web/tests/page.test.mjs)
set_tests_properties(web_page_in_chromium PROPERTIES ENVIRONMENT
    "SITE=${CMAKE_BINARY_DIR}/site;NATIVE_RUNNER=${WUSEL_NATIVE_BUILD}/wuselgarten-headless")
