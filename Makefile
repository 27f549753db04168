# The two commands of the README.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean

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

clean:
	rm -rf $(BUILD_DIR)
