# Quick start: `make run` plays, `make test` runs every test. Both install
# what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
# The picture and font loaders' fuzz targets: clang, libFuzzer, ASan, UBSan.
FUZZ_BUILD ?= build-fuzz
SOAK_KILLS ?= 1000

.PHONY: run test build fuzz-build soak soak-kill soak-fuzz package deps clean

run: build
	$(BUILD)/vessurin

test: build fuzz-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DVESSURIN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Long runs: each adds its own prerequisite.
soak: soak-kill soak-fuzz

# The best score's file checked after $(SOAK_KILLS) kills in the middle of saving.
soak-kill: build
	VESSURIN_KILLS=$(SOAK_KILLS) $(BUILD)/tests/unit_tests --gtest_filter='RecordKill.*'

# Each fuzz target for a million inputs; the counts are printed.
soak-fuzz: fuzz-build
	cd $(FUZZ_BUILD) && ctest -C Soak -L soak --output-on-failure -V

# The Debian package, $(BUILD)/vessurin_<version>_amd64.deb.
package: build
	cd $(BUILD) && cpack

deps:
	@./scripts/install-deps.sh

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
