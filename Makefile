# SPDX-License-Identifier: GPL-3.0-or-later
# The commands of the README: `make demo`, `make test` and `make package`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
WIN_BUILD ?= build-windows
FUZZ_CXX ?= clang++-14
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
DEMO_DIR ?= $(BUILD)/demo-sample

.PHONY: all deps configure build demo test test-sanitize bench bench-scale fuzz package windows test-windows clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	tools/run-demo.sh $(BUILD) $(DEMO_DIR)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer over the headless libraries, the figures
# and the command line, and their tests (no desktop program).
test-sanitize: | deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DPELORA_SANITIZE=ON -DPELORA_HEADLESS_ONLY=ON $(CMAKE_FLAGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets of the file readers, built with clang, each run FUZZ_SECONDS under
# ASan and UBSan, JOBS at a time; pelora-cli writes the demo sample that seeds them.
fuzz: | deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DPELORA_FUZZ=ON -DPELORA_HEADLESS_ONLY=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) --target fuzz_all pelora-cli -j $(JOBS)
	FUZZ_JOBS=$(JOBS) tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The headless libraries and pelora-cli.exe for Windows, cross-compiled with mingw-w64 and
# linked statically (no figures module: no Qt is built for Windows here); docs/windows.md.
windows: | deps
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake $(CMAKE_FLAGS)
	cmake --build $(WIN_BUILD) -j $(JOBS)

# The Windows build's tests under wine, then the demo's command-line road run by both
# builds, whose files must be the same bytes. Under wine a test now and then dies at its
# start without a word (exit 1 in 0.01 s, nothing printed; once in about five runs of the
# suite here), so a test that fails is run once more and one that fails twice fails the
# run. The same tests run natively in `make test`, with no retry.
test-windows: windows build
	cd $(WIN_BUILD) && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2
	tools/windows-demo-road.sh $(BUILD) $(WIN_BUILD) $(WIN_BUILD)/demo-road

# The Debian package of the build, pelora_<version>_<arch>.deb, written to this folder.
package: build
	rm -f $(BUILD)/pelora_*.deb
	cd $(BUILD) && cpack -G DEB
	mv $(BUILD)/pelora_*.deb .

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The command line program at full scale against the speed of its files (not part of
# `make test`): BENCH_TILES=10x10 for the full-size sample, which needs about 9 GB of disk.
BENCH_TILES ?= 4x4
BENCH_REFS ?= 40
bench-scale: build
	bench/run-scale.sh $(BUILD) $(BENCH_TILES) 128 712 $(BENCH_REFS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
