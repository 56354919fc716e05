# The target battle_sim_release: battle-sim built apart (cmake/release_sim, an ExternalProject
# under <build>/release_sim) with the compiler and flags of `make release`, so that a test of a
# sanitizer Debug tree can hold an optimised build's battles against the same goldens. Not part
# of the default build: `make test` builds it after the main build, so the two never share the
# machine's jobs. GAME_RELEASE_SIM is the program it makes. The target battle_sim_clang builds
# the same with clang (GAME_CLANG_SIM, under <build>/clang_sim), so that a difference of the
# compilers in the engine shows against the goldens too.
include(ExternalProject)

set(GAME_RELEASE_SIM_DIR ${CMAKE_BINARY_DIR}/release_sim)
set(GAME_RELEASE_SIM ${GAME_RELEASE_SIM_DIR}/battle-sim)

# The separate build of battle-sim with a compiler into a folder. Its configure and build steps
# write into log files of their own (GAME_LOGGED_STEP).
function(game_release_sim target dir compiler)
    ExternalProject_Add(${target}
        SOURCE_DIR ${GAME_SOURCE_ROOT}/cmake/release_sim
        BINARY_DIR ${dir}
        CONFIGURE_COMMAND ${GAME_LOGGED_STEP} <BINARY_DIR>/configure.log
            ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S <SOURCE_DIR> -B <BINARY_DIR>
            -DCMAKE_CXX_COMPILER=${compiler}
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            -DCMAKE_BUILD_TYPE=Release
            -DGAME_WERROR=${GAME_WERROR}
            -DGAME_SOURCE_ROOT=${GAME_SOURCE_ROOT}
        BUILD_COMMAND ${GAME_LOGGED_STEP} <BINARY_DIR>/build.log
            ${CMAKE_COMMAND} --build <BINARY_DIR> --target battle-sim
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        EXCLUDE_FROM_ALL ON
        BUILD_BYPRODUCTS ${dir}/battle-sim)
endfunction()

game_release_sim(battle_sim_release ${GAME_RELEASE_SIM_DIR} ${CMAKE_CXX_COMPILER})

set(GAME_CLANG_SIM_DIR ${CMAKE_BINARY_DIR}/clang_sim)
set(GAME_CLANG_SIM ${GAME_CLANG_SIM_DIR}/battle-sim)
find_program(GAME_CLANG_CXX NAMES clang++-14 clang++)
if(GAME_CLANG_CXX)
    game_release_sim(battle_sim_clang ${GAME_CLANG_SIM_DIR} ${GAME_CLANG_CXX})
else()
    add_custom_target(battle_sim_clang COMMAND ${CMAKE_COMMAND} -E echo "no clang++: skipped")
endif()
