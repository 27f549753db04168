# The two commands of the README.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean sanitize sanitize-numbers

deps:
	@./scripts/install-deps

# A new build folder compiles with clang when it is installed (scripts/install-deps installs it):
# this Debug build takes clang less than half the processor time it takes GCC (1,780 s against
# 3,770 s, user and system, a clean build without the compiler cache), whose precompiled headers
# cost seconds to load in every file (a third of GCC's time was spent in the kernel). A folder
# keeps the compiler it was first configured with (changing it would throw its whole cache away),
# and CXX chooses another one. A folder already configured is left to ninja, which configures
# again by itself when a CMake file changed, so a `make run` with nothing new starts at once.
configure: deps
	@if [ -f $(BUILD_DIR)/build.ninja ]; then exit 0; fi; \
	compiler=; \
	if [ ! -f $(BUILD_DIR)/CMakeCache.txt ] && [ -z "$${CXX:-}" ] && command -v clang++ >/dev/null; then \
	  compiler=-DCMAKE_CXX_COMPILER=clang++; \
	fi; \
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug $$compiler >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the run needs: the app and the stand-in server, not the test binaries.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target corvex corvex-server
	@./scripts/run-app $(BUILD_DIR) $(RUN_ARGS)

test: build
	@./scripts/run-tests $(BUILD_DIR) $(JOBS)

# The whole suite under the address and undefined-behaviour sanitizers (clang), in a folder of
# its own; long (a full build of its own, and tests a few times slower).
sanitize:
	@./scripts/install-deps --sanitizers
	@./scripts/run-sanitized build-sanitize $(JOBS)

# Only the float-to-integer conversion check, over the engine, helpers, data, kit, account and
# shell tests.
sanitize-numbers:
	@./scripts/install-deps --sanitizers
	@./scripts/run-sanitized --numbers build-numbers $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
