# What the project's separate builds (cmake/fuzz, cmake/release_sim) share: the language level,
# programs in the top of the build folder, the packages the libraries under src/ find and the
# helpers that add them. Each build includes it after its project() and adds its own flags.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

find_package(simdjson REQUIRED)
find_package(fmt REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)

include(${GAME_SOURCE_ROOT}/cmake/GameTargets.cmake)
include(${GAME_SOURCE_ROOT}/cmake/Subdirs.cmake)
