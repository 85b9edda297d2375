# Wraps CMake and Ninja. `make run` and `make test` install missing Debian packages first.
PACKAGES := cmake ninja-build pkg-config g++ libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev \
  libsdl-mixer1.2-dev libsmpeg-dev libsdl-sge-dev libvorbis-dev libsoxr-dev libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xdotool imagemagick clang fonts-dejavu-core fonts-urw-base35 espeak-ng sox libsox-fmt-all
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run test bench fuzz clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

build/release/build.ninja:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF

build: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)

run: build
	cp build/release/engine demo/engine
	cd demo && ./engine

build/test/build.ninja:
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON

# ENGINE_REQUIRE_WINDOW_TESTS: a window test fails instead of skipping when a tool it needs is missing.
# The benchmarks are compiled (not run) too, so a change that breaks them fails here.
test: deps build/test/build.ninja build/bench/build.ninja
	cmake --build build/test -j $(JOBS)
	cmake --build build/bench -j $(JOBS) --target engine_bench
	cd build/test && ENGINE_REQUIRE_WINDOW_TESTS=1 ctest --output-on-failure -j $(JOBS) --timeout 120

build/bench/build.ninja:
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON

bench: deps build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	build/bench/bench/engine_bench --benchmark_counters_tabular=true

FUZZ_SECONDS ?= 60
build/fuzz/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_TESTS=OFF -DENGINE_FUZZ=ON

fuzz: deps build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)
	@for f in build/fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$$(basename $$f); mkdir -p build/fuzz/corpus/$$name; \
	  seeds=fuzz/seeds/$$name; [ -d $$seeds ] || seeds=; \
	  echo "== $$name"; LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -artifact_prefix=build/fuzz/ build/fuzz/corpus/$$name $$seeds || exit 1; \
	done

clean:
	rm -rf build
