# game_fuzz(name LIBS ... [LABELS ...] [SECONDS n] [RUNS n]): the libFuzzer target of the entry
# point tests/fuzz/<name>_fuzz.cpp, linked to the project libraries LIBS (by target name), and the
# CTest test that runs it. game_fuzz_build(), after the last game_fuzz, adds the build of them all.
#
# The project builds with g++, libFuzzer needs clang: one separate build (cmake/fuzz, an
# ExternalProject under <build>/fuzz/build) adds the folders of src/ itself, compiles them with
# clang++-14 and -fsanitize=fuzzer-no-link,address,undefined, reads tests/fuzz/CMakeLists.txt
# with a game_fuzz of its own that adds the programs, and builds only what they link. The test
# "fuzz_<name>" runs the target for a bounded time on the seed corpus tests/fixtures/fuzz/<name>/
# (and the dictionary tests/fixtures/fuzz/<name>.dict when there is one); a crash, a hang or a
# sanitizer report fails it and leaves the input under <build>/fuzz/<name>/artifacts/. The
# separate build logs into <build>/fuzz/build/configure.log and build.log. See docs/fuzzing.md.
include(ExternalProject)

find_program(GAME_FUZZ_CXX NAMES clang++-14)
set(GAME_FUZZ_BUILD_DIR ${CMAKE_BINARY_DIR}/fuzz/build)

function(game_fuzz name)
    cmake_parse_arguments(ARG "" "SECONDS;RUNS" "LIBS;LABELS" ${ARGN})
    if(NOT GAME_FUZZ_CXX)
        message(WARNING "clang++-14 not found: fuzz target ${name} is not built (scripts/install-deps.sh installs it)")
        return()
    endif()
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 4)
    endif()
    if(NOT ARG_RUNS)
        set(ARG_RUNS 5000000)
    endif()
    set(binary ${GAME_FUZZ_BUILD_DIR}/fuzz_${name})
    set_property(GLOBAL APPEND PROPERTY GAME_FUZZ_BINARIES ${binary})

    set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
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

# The sub-build is declared at the end of the top folder, so its steps come first in the build
# file: Ninja starts the ready step declared first, and the long sub-build then runs beside the
# main build instead of after it.
function(game_fuzz_build)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL game_fuzz_add_build)
endfunction()

function(game_fuzz_add_build)
    get_property(binaries GLOBAL PROPERTY GAME_FUZZ_BINARIES)
    if(NOT binaries)
        return()
    endif()
    # -O1 with line tables: the usual fuzzing build, quicker to compile than -O2 -g. Its configure
    # and build steps write into log files of their own (GAME_LOGGED_STEP).
    ExternalProject_Add(fuzz_targets
        SOURCE_DIR ${GAME_SOURCE_ROOT}/cmake/fuzz
        BINARY_DIR ${GAME_FUZZ_BUILD_DIR}
        CONFIGURE_COMMAND ${GAME_LOGGED_STEP} <BINARY_DIR>/configure.log
            ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S <SOURCE_DIR> -B <BINARY_DIR>
            -DCMAKE_CXX_COMPILER=${GAME_FUZZ_CXX}
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            -DCMAKE_BUILD_TYPE=RelWithDebInfo
            "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
            -DGAME_SOURCE_ROOT=${GAME_SOURCE_ROOT}
        BUILD_COMMAND ${GAME_LOGGED_STEP} <BINARY_DIR>/build.log ${CMAKE_COMMAND} --build <BINARY_DIR>
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${binaries})
endfunction()
