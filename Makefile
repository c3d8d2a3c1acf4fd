# SPDX-License-Identifier: MIT
# The two set-up commands, `make run` and `make test`, plus `make bench`,
# `make soak` (add SANITIZE=1 for the sanitizer build) and `make package`.
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build package sanitize-test tsan-test fuzz hostile soak

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	cd data && ../build/release/app/zorvanta

test: build
	ctest --preset release -j $(JOBS)

# The Debian package of the release build: build/release/zorvanta_VERSION_ARCH.deb.
package: build
	cmake --build --preset release --target package

bench: build
	./build/release/bench/core_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
	./build/release/app/zorvanta-solve --dict data/dictionary.txt bench
	./build/release/bench/process_bench
	./build/release/bench/window_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true

sanitize-test: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The window tests under ThreadSanitizer. Qt comes built without it, so the
# locking inside Qt's libraries is invisible to it and the hand-overs between
# Qt's own threads (the raster painter's pool) would read as races: only what
# the instrumented code does is checked (ignore_noninstrumented_modules in
# the preset), which covers the program's threads and their locks. The
# command-line tests start the solver from a process that already has
# threads, which ThreadSanitizer refuses unless told otherwise
# (die_after_fork=0); the child only execs.
tsan-test: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# A thousand turns in the offscreen window; prints the resident memory and the time per turn.
SOAK_PRESET := $(if $(SANITIZE),sanitize,release)
soak: deps
	cmake --preset $(SOAK_PRESET)
	cmake --build --preset $(SOAK_PRESET) -j $(JOBS) --target soak_window
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./build/$(SOAK_PRESET)/tests/ui/soak_window

# Huge, empty, mis-encoded and unreadable word lists through the loader, with their memory.
hostile: build
	scripts/hostile-dictionaries.sh

# Each libFuzzer target for FUZZ_SECONDS, one after the other. New inputs go to
# build/fuzz/corpus, so the committed seeds in fuzz/corpus stay as they are.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = dictionary solve findwords lookahead game

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build/fuzz/corpus/$$t build/fuzz/artifacts && \
		echo "fuzz: $$t for $(FUZZ_SECONDS) s" && \
		./build/fuzz/fuzz/fuzz_$$t build/fuzz/corpus/$$t fuzz/corpus/$$t \
			-max_total_time=$(FUZZ_SECONDS) -timeout=30 -use_value_profile=1 -print_final_stats=1 \
			-artifact_prefix=build/fuzz/artifacts/$$t- || exit 1; \
	done
