# The two commands that do everything on a fresh Debian 12 machine: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test test-long test-sanitize test-tsan bench bench-all fuzz fuzz-ci soak soak-ci deps build \
	build-sanitize build-tsan build-fuzz bake-navigation format clean web web-serve test-web

deps:
	scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The game in a window, from its splash. Without a display the game says so, plays the dry map
# headless with the autopilot at the wheel and tells how the level went.
play: build
	build/release/src/hordesmash

test: build
	ctest --preset release -j $(JOBS) --progress

# The long runs of tests that the quick suite runs short: the prefs kill test kills a writer in
# the middle of its saves 100 times instead of 30.
test-long: build
	HS_PREFS_KILL_ROUNDS=100 ctest --preset release -j $(JOBS) -R '^PrefStoreTest\.AKilledWriter'

build-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

test-sanitize: build-sanitize
	ctest --preset sanitize -j $(JOBS) --progress

build-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)

# ThreadSanitizer on the tests that run the engine's threads: the scene loads' worker and the
# navmesh builds of their preparation, the URL opener's reaper and the audio device (the list is
# the tsan test preset's filter).
# ThreadSanitizer cannot map its shadow memory on kernels that randomise addresses with more than
# 28 bits, so the tests run without address randomisation wherever this machine lets us turn it off.
NO_ASLR = $(shell setarch $$(uname -m) -R true 2>/dev/null && echo setarch $$(uname -m) -R)
test-tsan: build-tsan
	$(NO_ASLR) ctest --preset tsan -j $(JOBS)

# One table: whole runs of the dry map from 12 to 1,000 creatures and the micro figures
# (tools/bench_table.py; the README's Performance section shows it). `make bench-all` runs every
# Google Benchmark on its own.
bench: build
	python3 tools/bench_table.py

bench-all: build
	build/release/bench/hs_bench

# The libFuzzer targets (fuzz/): the script parser, the scene and prefab loader and the prefs
# store's opening of its file, built with clang and the address and undefined sanitizers, each
# run FUZZ_SECONDS from its seed corpus (fuzz/corpus/). Crashes land in build/fuzz/crashes/.
FUZZ_SECONDS ?= 300
build-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run

# What CI runs: a minute of each target. A target whose known fault stops it within the minute
# stays out of the list until that fault's fix lands (fuzz/found/TARGET/README.md).
FUZZ_CI_TARGETS ?= script scene prefs
fuzz-ci: build-fuzz
	FUZZ_SECONDS=60 fuzz/run $(FUZZ_CI_TARGETS)

# hs_soak (tools/soak): SOAK_MINUTES of game time (two hours by default) of levels won, lost and
# restarted on both maps, as fast as the machine runs them; fails on growth after the warm-up.
SOAK_MINUTES ?= 120
soak: build
	build/release/tools/soak/hs_soak --minutes $(SOAK_MINUTES)

# What CI runs: two and a half minutes of wall time (about 35 minutes of game time, so that each
# map and round comes round twice after the warm-up) under the address and undefined-behaviour
# sanitizers; the game-time limit only keeps it from ending first.
soak-ci: build-sanitize
	build/sanitize/tools/soak/hs_soak --minutes 600 --wall-seconds 150 --warm-up-minutes 4

# The browser build (web/): the libraries built once into a cached WebAssembly prefix
# (scripts/web-deps), then the game into build/web/. `make web-serve` serves it on 127.0.0.1;
# `make test-web` drives it in headless Chromium at a phone's size, with touch (tests/web/).
WEB_PORT ?= 8080
web:
	scripts/web-build

web-serve: web
	python3 web/serve.py --port $(WEB_PORT) build/web

test-web: web
	tests/web/run

# Each level's navmesh and walkable grid baked beside its scene (assets/scenes/*.nav), which the
# loads then read instead of building them: run it after changing a level's scenery (a test and
# the game's log say when a baked file is stale).
bake-navigation: build
	build/release/tools/bake_navigation/hs_bake_navigation assets

format:
	find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

