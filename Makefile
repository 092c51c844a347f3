# SPDX-FileCopyrightText: 2026 The Cratefold developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The two everyday commands: `make run` starts the game, `make test` builds and runs every test.
# Both first install any missing Debian package (scripts/install-deps) and build into build/.

BUILD_DIR ?= build
JOBS ?= 2
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run test check fuzz bench bench-solver format clean levels \
	levels-build expert-levels install package

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	$(BUILD_DIR)/cratefold

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# Regenerates the built-in levels and their solutions. The seed and the date fix the output byte
# for byte; the generator reads no clock. It needs no Qt, so it gets a build of its own. The last
# five collections are the expert levels of tools/data, taken as they stand: the solver makes
# those (make expert-levels), so that a change to the solver changes no built-in level unasked.
LEVELS_BUILD_DIR ?= build-levels
LEVEL_SEED ?= 20261216
LEVEL_DATE ?= 2026-12-16
EXPERT_SEED ?= 20261218
EXPERT_FILES = --expert-database tools/data/expert.lvc --expert-solutions tools/data/expert-solutions.txt

levels-build: deps
	cmake -S . -B $(LEVELS_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCRATEFOLD_GUI=OFF -DBUILD_TESTING=OFF
	cmake --build $(LEVELS_BUILD_DIR) -j$(JOBS) --target cratefold-generate

levels: levels-build
	$(LEVELS_BUILD_DIR)/tools/cratefold-generate --seed $(LEVEL_SEED) --date $(LEVEL_DATE) \
	  --jobs $(JOBS) --database resources/default.lvc --solutions tests/data/default-solutions.txt \
	  $(EXPERT_FILES)

# Remakes the expert levels with this build's solver, then the built-in levels from them.
expert-levels: levels-build
	$(LEVELS_BUILD_DIR)/tools/cratefold-generate --expert-only --seed $(EXPERT_SEED) \
	  --jobs $(JOBS) $(EXPERT_FILES)

# Everything, tests included, under AddressSanitizer and UndefinedBehaviorSanitizer (any report
# fails its test), then every test. LeakSanitizer stays on for the window tests too: Qt's
# offscreen platform leaves nothing behind that it reports; for the desktop test on X,
# tests/x11/run-on-x.sh lets off the one buffer that libdbus keeps.
# CRATEFOLD_SANITIZED tells the slowest tests to take fewer rounds.
CHECK_BUILD_DIR ?= build-check

check: deps
	cmake -S . -B $(CHECK_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRATEFOLD_SANITIZE=ON
	cmake --build $(CHECK_BUILD_DIR) -j$(JOBS)
	cd $(CHECK_BUILD_DIR) && QT_QPA_PLATFORM=offscreen CRATEFOLD_SANITIZED=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# The libFuzzer harnesses of fuzz/ (clang, ASan, UBSan), each run for FUZZ_SECONDS, or for
# FUZZ_RUNS executions when that is given (FUZZ_SECONDS=0 lifts the time bound).
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS = database_fuzzer xsb_fuzzer block_fuzzer roundtrip_fuzzer grid_fuzzer moves_fuzzer \
  collection_fuzzer

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCRATEFOLD_FUZZ=ON -DCRATEFOLD_GUI=OFF -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD_DIR) -j$(JOBS) --target $(FUZZERS)
	fuzz/run-fuzzers $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS) $(FUZZERS)

# Benchmarks: a Release build of their own (-O2), then bench/run prints one table of medians,
# each beside a floor measured in the same run. They report figures; they never fail.
BENCH_BUILD_DIR ?= build-bench

bench: deps
	cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
	  -DCRATEFOLD_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD_DIR) -j$(JOBS) --target cratefold cratefold-bench cratefold-bare-qt
	bench/run $(BENCH_BUILD_DIR)

# The programs in PREFIX/games, the menu entry, icons, metadata, file types and manual pages in
# PREFIX/share, all inside DESTDIR when it is given (a staging folder for packagers).
PREFIX ?= /usr/local
DESTDIR ?=

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package, made by CPack from the same install into $(BUILD_DIR)/cratefold_*.deb.
# The solver on XSokoban, Sasquatch I and Microban I from Debian's cavepacker-data, one level at a
# time (about 40 minutes; bench/solver-bench BUILD_DIR --quick leaves out the 60-second run).
bench-solver: build
	bench/solver-bench $(BUILD_DIR)

package: build
	cmake --build $(BUILD_DIR) --target package

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
