# Helpers that every library, test and benchmark uses.
include(GoogleTest)

# game_library(name SOURCES ... DEPS ...): one static library per top folder of src/.
function(game_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${GAME_SOURCE_ROOT}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# game_test(name LABELS ... SOURCES ... DEPS ... [TIMEOUT seconds]): a GoogleTest binary whose
# cases are CTest tests, each bounded by TIMEOUT (default 300).
function(game_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;SOURCES;DEPS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${GAME_SOURCE_ROOT}/src ${GAME_SOURCE_ROOT}/tests ${GAME_SOURCE_ROOT}/tests/support)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        GAME_RES_DIR="${GAME_RES_DIR}" GAME_FIXTURES_DIR="${GAME_FIXTURES_DIR}"
        GAME_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    # Labels are set after discovery: a list in PROPERTIES would be split into other properties.
    set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${label_file}
        "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
endfunction()

# game_bench(name SOURCES ... DEPS ...): a Google Benchmark binary (not run by the tests).
function(game_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${GAME_SOURCE_ROOT}/src ${GAME_SOURCE_ROOT}/bench
        ${GAME_SOURCE_ROOT}/tests/support)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    target_compile_definitions(${name} PRIVATE
        GAME_RES_DIR="${GAME_RES_DIR}" GAME_FIXTURES_DIR="${GAME_FIXTURES_DIR}")
endfunction()
