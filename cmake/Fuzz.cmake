# game_fuzz(name SOURCES ... [LABELS ...] [SECONDS n] [RUNS n]): a libFuzzer target and the CTest
# test that runs it.
#
# The project builds with g++, libFuzzer needs clang: the target's sources (the fuzz entry point
# and the few sources of the code under test) are compiled by clang++-14 in a small separate
# build (cmake/fuzz) with -fsanitize=fuzzer,address,undefined. The test "fuzz_<name>" runs the
# target for a bounded time on the seed corpus tests/fixtures/fuzz/<name>/ (and the dictionary
# tests/fixtures/fuzz/<name>.dict when there is one); a crash, a hang or a sanitizer report fails
# it and leaves the input under <build>/fuzz/<name>/artifacts/. See docs/fuzzing.md.
include(ExternalProject)

find_program(GAME_FUZZ_CXX NAMES clang++-14)

function(game_fuzz name)
    cmake_parse_arguments(ARG "" "SECONDS;RUNS" "SOURCES;LABELS" ${ARGN})
    if(NOT GAME_FUZZ_CXX)
        message(WARNING "clang++-14 not found: fuzz target ${name} is not built (scripts/install-deps.sh installs it)")
        return()
    endif()
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 20)
    endif()
    if(NOT ARG_RUNS)
        set(ARG_RUNS 5000000)
    endif()
    set(sources "")
    foreach(src ${ARG_SOURCES})
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND sources ${abs})
    endforeach()
    list(JOIN sources "|" sources_arg)

    set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
    set(binary ${work}/build/fuzz_${name})
    ExternalProject_Add(fuzz_${name}
        SOURCE_DIR ${GAME_SOURCE_ROOT}/cmake/fuzz
        BINARY_DIR ${work}/build
        LIST_SEPARATOR "|"
        CMAKE_ARGS
            -DCMAKE_CXX_COMPILER=${GAME_FUZZ_CXX}
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            -DCMAKE_BUILD_TYPE=RelWithDebInfo
            -DGAME_SOURCE_ROOT=${GAME_SOURCE_ROOT}
            -DFUZZ_NAME=fuzz_${name}
            -DFUZZ_SOURCES=${sources_arg}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${binary})

    set(seeds ${GAME_FIXTURES_DIR}/fuzz/${name})
    set(dict ${GAME_FIXTURES_DIR}/fuzz/${name}.dict)
    add_test(NAME fuzz_${name}
        COMMAND ${CMAKE_COMMAND}
            -DFUZZER=${binary} -DSEEDS=${seeds} -DDICT=${dict} -DWORK=${work}
            -DSECONDS=${ARG_SECONDS} -DRUNS=${ARG_RUNS}
            -P ${GAME_SOURCE_ROOT}/cmake/FuzzRun.cmake)
    math(EXPR timeout "${ARG_SECONDS} + 120")
    set_tests_properties(fuzz_${name} PROPERTIES
        LABELS "${ARG_LABELS};fuzz"
        TIMEOUT ${timeout}
        ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;ASAN_OPTIONS=detect_leaks=1")
endfunction()
