# Quick start: `make run` plays, `make test` runs every test. Both install
# what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build package deps clean

run: build
	$(BUILD)/vessurin

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The Debian package, $(BUILD)/vessurin_<version>_amd64.deb.
package: build
	cd $(BUILD) && cpack

deps:
	@./scripts/install-deps.sh

clean:
	rm -rf $(BUILD)
