# make run   installs what is missing, builds, and starts the launcher against the stand-in studio.
# make test  installs what is missing, builds, and runs every test.
.PHONY: deps build run test test-unit test-web test-e2e test-interface bench sanitize fuzz clean

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

deps:
	@tools/deps.sh

# Stops at once, naming them, when Debian packages are missing; installs the interface's npm
# packages when they are missing or stale.
build:
	@tools/deps.sh --build
	@cmake -S . -B $(BUILD_DIR) -DQM_BUILD_KIND=local $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	@tools/run-local.sh $(BUILD_DIR)/quillmarsh-launcher

test: deps
	@$(MAKE) --no-print-directory build
	@$(MAKE) --no-print-directory test-unit test-web test-e2e test-interface

test-unit:
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-web:
	@cd web && npm test --silent

# QM_BROWSERS: how many test files, each with its own browser, run at once in the two browser
# layers (default: half the cores).
test-e2e:
	@cd e2e && QM_LAUNCHER_BIN=$(abspath $(BUILD_DIR))/automation/quillmarsh-launcher npm test --silent

# The built page (dist/, made by the build) and the test-only pages in Debian's Chromium.
test-interface:
	@cd web && npm run --silent build:test-pages
	@cd e2e/interface && npm test --silent

# Benchmarks run on demand only; they print figures and ratios against a reference tool.
bench: deps
	@$(MAKE) --no-print-directory build
	@bench/run.sh $(BUILD_DIR)

# The unit suites built with the address and undefined-behaviour sanitizers.
sanitize: deps
	@$(MAKE) --no-print-directory build BUILD_DIR=build-sanitize CMAKE_FLAGS="-DQM_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug"
	@cd build-sanitize && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The record readers under libFuzzer, on demand: clang (installed here) builds every library
# with coverage and the sanitizers in build-fuzz, then each fuzz target runs for FUZZ_SECONDS;
# the DONE line of each shows the coverage its run reached.
FUZZ_SECONDS ?= 30
fuzz:
	@tools/deps.sh clang libclang-rt-dev
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQM_FUZZ=ON -DQM_FUZZ_RUN=-max_total_time=$(FUZZ_SECONDS) \
		-DQM_SANITIZE=address,undefined -DQM_AUTOMATION=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@cd build-fuzz && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest -R '_fuzz$$' --output-on-failure -j $(JOBS)
	@grep -E '^[0-9]+/[0-9]+ Testing: |DONE' build-fuzz/Testing/Temporary/LastTest.log

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz dist e2e/interface/built
