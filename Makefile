# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
CMAKE_COMMON := -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

.PHONY: run test deps release test-build format-check layer-check format clean

deps:
	@sh scripts/install-deps.sh

release: deps
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DGAME_DEVELOPER_BUILD=OFF \
		-DGAME_WERROR=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target demo

run: release
	@sh scripts/run-demo.sh $(RELEASE_DIR)

# The fuzz targets' own build (cmake/Fuzz.cmake) takes its job count from CMAKE_BUILD_PARALLEL_LEVEL;
# the optimised battle-sim of the determinism check (cmake/ReleaseSim.cmake) is built after the rest.
test-build: deps
	@cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON \
		-DGAME_DEVELOPER_BUILD=ON -DGAME_WERROR=ON >/dev/null
	@CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build $(TEST_DIR) -j $(JOBS)
	@CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build $(TEST_DIR) -j $(JOBS) --target battle_sim_release

# Every case in a process of its own first, then every test binary whole and shuffled once
# (label "shuffled", cmake/GameTargets.cmake), so a case that depends on another's leftovers fails.
test: format-check layer-check test-build
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300 -LE shuffled
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) -L shuffled

format-check: deps
	@sh scripts/check-format.sh

# No include runs up the layer graph (scripts/layers.txt, docs/layers.md).
layer-check:
	@sh scripts/check-layers.sh

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format-14 -i

clean:
	rm -rf build
