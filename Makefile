# Everything goes through CMake; these targets only spell the usual runs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

PREFIX ?= /usr/local

.PHONY: all deps build test run install deb bench asan fuzz tidy format format-check clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The Debian packages the build and the tests need, installed when missing.
deps:
	@bash scripts/install-deps.sh

test: deps
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The editor on a fresh copy of the bundled demo set-up, in a scratch folder of the
# build; what is saved there stays until the next `make run`.
run: deps
	@$(MAKE) --no-print-directory $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target morvante
	rm -rf $(BUILD)/demo && cp -r examples/demo $(BUILD)/demo
	cd $(BUILD)/demo && ../morvante

# The program, its manual page, the README and the demo under PREFIX; DESTDIR, when
# given, is put in front of every path (for staging and packaging).
install: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target morvante
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix '$(PREFIX)'

# The same files as a Debian package, $(BUILD)/morvante_VERSION_ARCH.deb.
deb: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target morvante
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The checks of .clang-tidy over every source file of src/, as the build compiles it;
# fails when there is a finding.
tidy: $(BUILD)/CMakeCache.txt
	@command -v run-clang-tidy >/dev/null || { echo "make tidy: install clang-tidy"; exit 1; }
	@run-clang-tidy -quiet -j $(JOBS) -p $(BUILD) '^$(CURDIR)/src/' 2>/dev/null \
		| sed 's/\x1b\[[0-9;]*m//g' \
		| grep -v '^clang-tidy\|^[0-9]* warnings\? generated\|^Suppressed\|^Use -header-filter\|^$$' \
		> $(BUILD)/tidy-findings.txt || true
	@if [ -s $(BUILD)/tidy-findings.txt ]; then \
		cat $(BUILD)/tidy-findings.txt; echo "make tidy: findings above"; exit 1; fi

# Every C++ file of the project in the style of .clang-format: `format` rewrites
# them, `format-check` fails on any difference and shows where.
FORMAT_FILES = $(shell find src tests fuzz bench -name '*.cpp' -o -name '*.h' | sort)
format:
	clang-format -i $(FORMAT_FILES)

format-check:
	@command -v clang-format >/dev/null || { echo "make format-check: install clang-format"; exit 1; }
	@clang-format --dry-run -Werror $(FORMAT_FILES)

# Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	cmake -S . -B build-asan -DMORVANTE_SANITIZE=ON -DMORVANTE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)
	cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS) -E '^(terminal|package)\.'

# Each fuzz target for FUZZ_SECONDS (clang and libFuzzer, with ASan and UBSan); the
# whole program there for FUZZ_PROGRAM_ASAN_SECONDS, then for FUZZ_PROGRAM_SECONDS
# in a second build with UBSan alone (build-fuzz-fast), which runs it several times
# as fast. The seeds of fuzz/corpus/ are read, what is found goes to
# build-fuzz/corpus/ (the two runs of the whole program share theirs).
FUZZ_SECONDS ?= 60
FUZZ_PROGRAM_ASAN_SECONDS ?= 60
FUZZ_PROGRAM_SECONDS ?= 600
# More libFuzzer flags for the fast run, e.g. -entropic=0 (about half as many runs
# again a second, with libFuzzer's plain schedule instead of its entropic one).
FUZZ_PROGRAM_FLAGS ?=
FUZZ_CMAKE = -DCMAKE_CXX_COMPILER=clang++ -DMORVANTE_BUILD_FUZZ=ON \
	-DMORVANTE_BUILD_TESTS=OFF -DMORVANTE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fuzz:
	cmake -S . -B build-fuzz $(FUZZ_CMAKE) -DMORVANTE_FUZZ_SANITIZERS=address,undefined
	cmake --build build-fuzz -j $(JOBS)
	cmake -S . -B build-fuzz-fast $(FUZZ_CMAKE) -DMORVANTE_FUZZ_SANITIZERS=undefined
	cmake --build build-fuzz-fast -j $(JOBS) --target fuzz_program
	@for t in build-fuzz/fuzz/fuzz_* build-fuzz-fast/fuzz/fuzz_program; do \
		[ -x "$$t" ] || continue; \
		name=$$(basename $$t); log=$$name; \
		seconds=$(FUZZ_SECONDS); \
		[ $$name = fuzz_program ] && seconds=$(FUZZ_PROGRAM_ASAN_SECONDS); \
		flags=; \
		case $$t in build-fuzz-fast/*) seconds=$(FUZZ_PROGRAM_SECONDS); log=$$name-fast; \
			flags="$(FUZZ_PROGRAM_FLAGS)";; esac; \
		[ "$$seconds" -gt 0 ] || continue; \
		seeds=$(CURDIR)/fuzz/corpus/$$name; [ -d $$seeds ] || seeds=; \
		mkdir -p build-fuzz/corpus/$$name build-fuzz/artifacts; \
		echo "== $$t ($$seconds s)"; \
		$$t -max_total_time=$$seconds -max_len=4096 -timeout=30 $$flags \
			-artifact_prefix=$(CURDIR)/build-fuzz/artifacts/$$log- \
			$(CURDIR)/build-fuzz/corpus/$$name $$seeds \
			> build-fuzz/$$log.log 2>&1 || { tail -n 40 build-fuzz/$$log.log; exit 1; }; \
		tail -n 1 build-fuzz/$$log.log; \
	done

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-fuzz-fast run
