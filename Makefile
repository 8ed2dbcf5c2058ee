# The two commands that do everything on a fresh Debian 12 machine: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test test-long test-sanitize test-tsan bench deps build build-sanitize build-tsan format clean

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

# ThreadSanitizer on the tests that run the engine's threads: the scene loads' worker, the URL
# opener's reaper and the audio device (the list is the tsan test preset's filter).
# ThreadSanitizer cannot map its shadow memory on kernels that randomise addresses with more than
# 28 bits, so the tests run without address randomisation wherever this machine lets us turn it off.
NO_ASLR := $(shell setarch $$(uname -m) -R true 2>/dev/null && echo setarch $$(uname -m) -R)
test-tsan: build-tsan
	$(NO_ASLR) ctest --preset tsan -j $(JOBS)

bench: build
	build/release/bench/hs_bench

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
