# One helper adds a module library with explicit sources; another adds its test program.
#
#   razor_add_module(engine_core
#     SOURCES core/GameObject.cpp ...
#     DEPS    <our targets, public>
#     LIBS    <third-party targets, private>)
#
#   razor_add_tests(engine_core_tests
#     SOURCES engine/core/GameObjectTest.cpp ...
#     DEPS    engine_core)

function(razor_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(M_DEPS)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  endif()
  if(M_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${M_PUBLIC_LIBS})
  endif()
  if(M_LIBS)
    target_link_libraries(${name} PRIVATE ${M_LIBS})
  endif()
endfunction()

function(razor_add_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_DEPS} ${T_LIBS} razor_test_main GTest::gtest GTest::gmock)
  # Tests find content and fixtures through these, never through the working directory.
  target_compile_definitions(${name} PRIVATE
    RAZORLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    RAZORLINE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  # Sanitizer options and leak suppressions are built into the test main (tests/TestMain.cpp).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

function(razor_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${B_DEPS} ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE RAZORLINE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
endfunction()
