# Everything goes through CMake; these targets only spell the usual runs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build test run bench asan fuzz tidy clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The editor on a fresh copy of the bundled demo set-up.
run: build
	@if [ ! -x $(BUILD)/morvante ]; then \
		echo "make run: the editor itself (start-up, menus, editing) is not built yet;"; \
		echo "          the libraries, tests, benchmarks and the key probe are."; \
		exit 1; \
	fi
	rm -rf run && cp -r examples/demo run
	cd run && ../$(BUILD)/morvante

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The checks of .clang-tidy over every source file of src/, as the build compiles it.
tidy: $(BUILD)/CMakeCache.txt
	@command -v run-clang-tidy >/dev/null || { echo "make tidy: install clang-tidy"; exit 1; }
	@run-clang-tidy -quiet -j $(JOBS) -p $(BUILD) '^$(CURDIR)/src/' 2>/dev/null \
		| sed 's/\x1b\[[0-9;]*m//g' \
		| grep -v '^clang-tidy\|^[0-9]* warnings\? generated\|^Suppressed\|^Use -header-filter\|^$$' || true

# Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	cmake -S . -B build-asan -DMORVANTE_SANITIZE=ON -DMORVANTE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -E '^terminal\.'

# Each fuzz target for FUZZ_SECONDS (clang and libFuzzer).
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DMORVANTE_BUILD_FUZZ=ON \
		-DMORVANTE_BUILD_TESTS=OFF -DMORVANTE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	@for t in build-fuzz/fuzz/fuzz_*; do \
		[ -x "$$t" ] || continue; \
		mkdir -p build-fuzz/corpus/$$(basename $$t); \
		echo "== $$t"; \
		$$t -max_total_time=$(FUZZ_SECONDS) -max_len=4096 $(CURDIR)/build-fuzz/corpus/$$(basename $$t) \
			> build-fuzz/$$(basename $$t).log 2>&1 || { tail -n 40 build-fuzz/$$(basename $$t).log; exit 1; }; \
		tail -n 1 build-fuzz/$$(basename $$t).log; \
	done

clean:
	rm -rf $(BUILD) build-asan build-fuzz run
