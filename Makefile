# The two set-up commands, `make run` and `make test`, plus `make bench` and
# `make soak` (add SANITIZE=1 for the sanitizer build).
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build sanitize-test soak

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	cd data && ../build/release/app/zorvanta

test: build
	ctest --preset release -j $(JOBS)

bench: build
	./build/release/bench/core_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
	./build/release/app/zorvanta-solve --dict data/dictionary.txt bench
	./build/release/bench/window_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true

sanitize-test: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# A thousand turns in the offscreen window; prints the resident memory and the time per turn.
SOAK_PRESET := $(if $(SANITIZE),sanitize,release)
soak: deps
	cmake --preset $(SOAK_PRESET)
	cmake --build --preset $(SOAK_PRESET) -j $(JOBS) --target soak_window
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./build/$(SOAK_PRESET)/tests/ui/soak_window
