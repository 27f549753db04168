# The two commands of the README.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean sanitize sanitize-numbers

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null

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

# Only the float-to-integer conversion check, over the engine, data and app tests.
sanitize-numbers:
	@./scripts/install-deps --sanitizers
	@./scripts/run-sanitized --numbers build-numbers $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
