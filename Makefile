# The two commands of the README, `make run` and `make test`, and `make tools`, the programs.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
CMAKE_COMMON := -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
# ccache shares its results between checkouts of the tree: paths inside a checkout count from it,
# and the build folder does not enter the debug builds' hashes.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true
# Room for a whole sanitizer build and a release build, so that a fresh checkout's build finds them.
export CCACHE_MAXSIZE ?= 12G
# The programs of tools/ (docs/attr-calc.md, battle-sim.md, kit-demo.md, testserver.md,
# patch-sign.md).
TOOLS := gameclient testserver battle-sim attr-calc kit-demo demo-script patch-sign

.PHONY: run test deps release release-config tools test-build format-check layer-check format clean

deps:
	@sh scripts/install-deps.sh

release-config: deps
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DGAME_DEVELOPER_BUILD=OFF \
		-DGAME_WERROR=ON >/dev/null

# On a terminal Ninja shows its progress on one line; elsewhere (CI, a pipe) it would print a line
# a step, so there the release build prints only what its commands print.
release_build = if [ -t 1 ]; then cmake --build $(RELEASE_DIR) -j $(JOBS) --target $(1); \
	else echo "building $(RELEASE_DIR)"; cmake --build $(RELEASE_DIR) -j $(JOBS) --target $(1) -- --quiet; fi

release: release-config
	@$(call release_build,demo)

tools: release-config
	@$(call release_build,$(TOOLS))

# `make run DEBUG=2` runs the client at the developer level (the texts of the replies, shortened).
run: release
	@sh scripts/run-demo.sh $(RELEASE_DIR) $(if $(filter command line,$(origin DEBUG)),--debug $(DEBUG))

# The fuzz targets' own build (cmake/Fuzz.cmake) takes its job count from CMAKE_BUILD_PARALLEL_LEVEL;
# the optimised battle-sims of the determinism check (cmake/ReleaseSim.cmake, with the compiler of
# the build and with clang) are built after the rest, quietly: both log into files of their own, and the main build's counter is the one on the screen.
test-build: deps
	@cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON \
		-DGAME_DEVELOPER_BUILD=ON -DGAME_WERROR=ON >/dev/null
	@CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build $(TEST_DIR) -j $(JOBS)
	@CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build $(TEST_DIR) -j $(JOBS) --target battle_sim_release battle_sim_clang -- --quiet

# Every case in a process of its own and, in the same run, every test binary whole and shuffled
# once (label "shuffled", cmake/GameTargets.cmake), so a case that depends on another's leftovers
# fails.
test: format-check layer-check test-build
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

format-check: deps
	@sh scripts/check-format.sh

# No include runs up the layer graph (scripts/layers.txt, docs/layers.md).
layer-check:
	@sh scripts/check-layers.sh

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format-14 -i

clean:
	rm -rf build
