# The target battle_sim_release: battle-sim built apart (cmake/release_sim, an ExternalProject
# under <build>/release_sim) with the compiler and flags of `make release`, so that a test of a
# sanitizer Debug tree can hold an optimised build's battles against the same goldens. Not part
# of the default build: `make test` builds it after the main build, so the two never share the
# machine's jobs. GAME_RELEASE_SIM is the program it makes.
include(ExternalProject)

set(GAME_RELEASE_SIM_DIR ${CMAKE_BINARY_DIR}/release_sim)
set(GAME_RELEASE_SIM ${GAME_RELEASE_SIM_DIR}/battle-sim)

# Its configure and build steps write into log files of their own (GAME_LOGGED_STEP).
ExternalProject_Add(battle_sim_release
    SOURCE_DIR ${GAME_SOURCE_ROOT}/cmake/release_sim
    BINARY_DIR ${GAME_RELEASE_SIM_DIR}
    CONFIGURE_COMMAND ${GAME_LOGGED_STEP} <BINARY_DIR>/configure.log
        ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S <SOURCE_DIR> -B <BINARY_DIR>
        -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
        -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        -DCMAKE_BUILD_TYPE=Release
        -DGAME_SOURCE_ROOT=${GAME_SOURCE_ROOT}
    BUILD_COMMAND ${GAME_LOGGED_STEP} <BINARY_DIR>/build.log
        ${CMAKE_COMMAND} --build <BINARY_DIR> --target battle-sim
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    EXCLUDE_FROM_ALL ON
    BUILD_BYPRODUCTS ${GAME_RELEASE_SIM})
