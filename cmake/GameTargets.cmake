# Helpers that every library, test and benchmark uses.
include(GoogleTest)

# The sanitizer build links its libraries as shared objects: each test program then holds only
# its own cases, where static ones copied every library and its sanitizer data into each of them
# (a third of the disk, and faster links). Other builds stay static.
if(GAME_SANITIZE)
    set(GAME_LIBRARY_KIND SHARED)
else()
    set(GAME_LIBRARY_KIND STATIC)
endif()

# game_library(name SOURCES ... DEPS ...): one library per top folder of src/.
function(game_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} ${GAME_LIBRARY_KIND} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${GAME_SOURCE_ROOT}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The seed of the whole-binary runs (0: gtest picks one from the clock and prints it).
set(GAME_TEST_SHUFFLE_SEED 23 CACHE STRING "The --gtest_random_seed of the whole, shuffled test runs")

# game_test(name LABELS ... SOURCES ... DEPS ... [TIMEOUT seconds] [PROCESSORS n] [SHUFFLED]): a
# GoogleTest binary whose cases are CTest tests, each bounded by TIMEOUT (default 300); a case
# that keeps several processes busy (a client, its server and a virtual display) counts as
# PROCESSORS of ctest's jobs (default 1), so a loaded machine does not starve its real-time
# frames. The cases are listed when the binary is linked, so that runs beside the build rather
# than one binary after another when ctest starts.
#
# ctest starts the dearer tests first; a fresh build folder has no timings yet, so the COST of a
# case says what to start first there: the cases of several processors (started later, they would
# wait for free processors until the short cases are done, and end the run alone), then the
# whole-binary runs, then the integration cases (a client and a server, seconds to a minute each),
# before the many short cases.
#
# Unless it is labelled integration (or with SHUFFLED, also then), the binary has one more test,
# "<name>.WholeAndShuffled" with the label "shuffled": every case in one process, in an order
# shuffled with GAME_TEST_SHUFFLE_SEED, so a case that leans on state another left behind, or
# leaves state behind, fails there. `make test` runs those in the same run as the cases. Its case
# folders lie apart from the per-case runs' (GAME_CASE_ROOT, tests/support/case_folder.h).
function(game_test name)
    cmake_parse_arguments(ARG "SHUFFLED" "TIMEOUT;PROCESSORS" "LABELS;SOURCES;DEPS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT ARG_PROCESSORS)
        set(ARG_PROCESSORS 1)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${GAME_SOURCE_ROOT}/src ${GAME_SOURCE_ROOT}/tests ${GAME_SOURCE_ROOT}/tests/support)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        GAME_RES_DIR="${GAME_RES_DIR}" GAME_FIXTURES_DIR="${GAME_FIXTURES_DIR}"
        GAME_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # LeakSanitizer's tracer now and then crashes at the exit of a process that drew in a window
    # (signal 11 in the tracer, no leak found): window tests, and the clients they start, run
    # without the leak check, which the headless tests of the same screens keep.
    set(window_env)
    if("engine_sdl" IN_LIST ARG_DEPS)
        set(window_env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
    set(cost 1)
    if(ARG_PROCESSORS GREATER 1)
        set(cost 50)
    elseif("integration" IN_LIST ARG_LABELS)
        set(cost 10)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE POST_BUILD DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} PROCESSORS ${ARG_PROCESSORS} COST ${cost} ${window_env})
    # Labels are set after discovery: a list in PROPERTIES would be split into other properties.
    set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${label_file}
        "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})

    if(ARG_SHUFFLED OR NOT "integration" IN_LIST ARG_LABELS)
        add_test(NAME ${name}.WholeAndShuffled
            COMMAND ${name} --gtest_shuffle --gtest_random_seed=${GAME_TEST_SHUFFLE_SEED})
        set_tests_properties(${name}.WholeAndShuffled PROPERTIES
            LABELS "${ARG_LABELS};shuffled"
            TIMEOUT 900
            COST 20
            ENVIRONMENT "GAME_CASE_ROOT=${CMAKE_BINARY_DIR}/tmp/whole/${name}")
    endif()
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
