# A test of the layering: with the include roots of a layer and the layers below it, a header of
# the layer itself compiles, and a header of the layer above it is not found. Run by ctest with
# SOURCE_DIR, BUILD_DIR and COMPILER.
set(layers platform geometry world colony app runner window)
set(headers platform/random.h geometry/tmVectMat.h world/Map.h colony/hormiguita.h app/garden.h
    runner/runner.h window/field_view.h)
set(probe ${BUILD_DIR}/layer-probe.cpp)
list(LENGTH layers count)
math(EXPR last "${count} - 2")
set(roots)
foreach(i RANGE 0 ${last})
    list(GET layers ${i} layer)
    list(GET headers ${i} own)
    math(EXPR above "${i} + 1")
    list(GET headers ${above} upper)
    list(APPEND roots -I${BUILD_DIR}/include/wusel_${layer})
    file(WRITE ${probe} "#include \"${own}\"\n")
    execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${roots} ${probe}
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${layer}: its own ${own} does not compile:\n${errors}")
    endif()
    file(WRITE ${probe} "#include \"${upper}\"\n")
    execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${roots} ${probe}
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(status EQUAL 0 OR NOT errors MATCHES "No such file")
        message(FATAL_ERROR "${layer}: the higher layer's ${upper} is within reach:\n${errors}")
    endif()
    message(STATUS "${layer}: ${own} builds, ${upper} is out of reach")
endforeach()
file(REMOVE ${probe})
