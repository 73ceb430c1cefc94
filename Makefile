# The two commands a newcomer needs: `make run` and `make test`. Everything else is a detail.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CMAKE_FLAGS ?=
RUN_ARGS ?=

.PHONY: run test test-sanitize build build-sanitize bench fuzz deps clean format

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOMBCLEAR_WERROR=ON $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/bombclear $(RUN_ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(SANITIZE_BUILD)/build.ninja: | deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBOMBCLEAR_SANITIZE=ON \
	      -DBOMBCLEAR_BENCH=OFF -DBOMBCLEAR_WERROR=ON $(CMAKE_FLAGS)

build-sanitize: deps $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

bench: deps
	scripts/run-benchmarks build-release

fuzz: deps
	scripts/run-fuzz

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
