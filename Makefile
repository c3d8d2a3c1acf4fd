# The two set-up commands, `make run` and `make test`, plus `make bench`.
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build sanitize-test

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
