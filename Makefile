# Quick start: `make run` plays, `make test` runs every test. Both install
# what is missing first.
BUILD ?= build
# The same sources again with AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# Any sanitizer report fails the run that made it.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
SOAK_GAMES ?= 10000
# The picture and font loaders' fuzz targets: clang, libFuzzer, ASan, UBSan.
FUZZ_BUILD ?= build-fuzz
SOAK_KILLS ?= 1000
SOAK_IDLE ?= 600
SOAK_RUNS ?= 20
# Where the test tools' installation, run beside the builds, leaves its log.
TOOLS_INSTALL = $(BUILD)/tools-install
# Ninja, and ccache in ~/.cache/ccache: a second clone on the same machine (CI's)
# compiles only what differs. Paths under this folder are made relative, in the
# cache's keys and in what the compiler writes, so another clone's objects match.
export CCACHE_BASEDIR := $(CURDIR)
# The test programs' own objects are the same in the normal and the sanitizer
# build, compiled in two folders side by side: the folder a compiler ran in is
# left out of the cache's key so that the second build gets them from the
# first. (The debug information names sources relative to it, the same from
# either folder.)
export CCACHE_NOHASHDIR := true
# The test programs' precompiled GoogleTest header is cached with them.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
# Line tables (-g1) are all a sanitizer report or a stack trace needs, and
# cost a fifth less compiling than full debug information.
CMAKE_CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
PREFIX_MAP = -ffile-prefix-map=$(CURDIR)/=
# A folder made by an older Makefile with Unix Makefiles cannot switch to Ninja.
same_generator = @! grep -qs '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles' $(1)/CMakeCache.txt || \
  { echo "$(1)/ was made for make, not Ninja: starting it afresh"; rm -rf $(1); }
# CMake's configure step $(2) for the folder $(1), unless the folder was last
# configured by this very command: again it would take seconds to change
# nothing, and the build step re-runs CMake by itself whenever a
# CMakeLists.txt or a globbed folder changes.
configure = @if [ -f $(1)/CMakeCache.txt ] && [ "$$(cat $(1)/configured-by 2>/dev/null)" = '$(strip $(2))' ]; \
  then echo "$(1)/ is configured"; else echo '$(strip $(2))' && $(2) && echo '$(strip $(2))' >$(1)/configured-by; fi
NORMAL_CONFIGURE = $(CMAKE_CONFIGURE) -B $(BUILD) -DCMAKE_CXX_FLAGS="$(PREFIX_MAP)"

# The browser build: build-web/ is a static folder any web server can serve;
# Emscripten's own build folder lies beside it.
WEB_SITE ?= build-web
WEB_BUILD ?= build-web-cmake
WEB_PORT ?= 8000

.PHONY: run program test build asan-build fuzz-build soak soak-games soak-kill soak-fuzz soak-idle soak-repeat package \
  web-test web-bench deps tools tools-started clean art web web-run web-deps normal-tests web-play-tests page-tests \
  asan-tests fuzz-tests normal-test-build test-normal test-asan test-fuzz test-web-play test-pages tools-ready

# Only the game and its art: a first run does not wait for the tests to compile.
run: program
	$(BUILD)/vessurin

# The sanitizer build runs the test programs (unit, art, play, the 200 bot
# games): the same code at the same optimisation, watched more closely than
# the normal build could. Running them here again would only repeat them, at
# a third of the normal group's processor time. The real window, the package,
# the benchmarks and the art generator under LeakSanitizer are the normal
# build's. Its tests mostly wait on windows, so two more run beside them.
NORMAL_TESTS = -j $$(($(JOBS) + 2)) -R '^(window|package|bench)[.]|^art[.]no_leaks$$'
# The browser build's tests: its headless play programs under Node, traced
# against the desktop's frame by frame (its CTest), and the page itself in
# Chromium, Firefox and WebKitGTK (tests/browser/).
#
# make test first draws the art, which the other builds take from the
# normal build's folder. Then one make runs the four builds side by side with
# the tests, and each group of tests starts as soon as its own build (and the
# test tools, installing in the background) is there: the page's checks, the
# longest group, need only the browser build. Most tests wait, on windows or
# on the game's animations, while the compilers and the sanitizer build's bot
# games keep the cores busy. Each group's output is printed whole once it has
# finished.
test: tools-started art
	$(MAKE) --no-print-directory -j 8 --output-sync=target ART_BUILT=yes \
	  test-pages test-normal test-asan test-web-play test-fuzz

test-normal: normal-test-build tools-ready
	@$(MAKE) --no-print-directory normal-tests
test-asan: asan-build tools-ready
	@$(MAKE) --no-print-directory asan-tests
test-fuzz: fuzz-build
	@$(MAKE) --no-print-directory fuzz-tests
# Its traces are held against the normal build's.
test-web-play: web normal-test-build tools-ready
	@$(MAKE) --no-print-directory web-play-tests
test-pages: web tools-ready
	@$(MAKE) --no-print-directory page-tests

tools-ready:
	@./scripts/install-deps.sh --wait $(TOOLS_INSTALL)

# What the normal build's tests run: the program, its art and package files,
# the window tests' helpers, the benchmarks they start, the art generator
# under LeakSanitizer, and the trace program the browser build's is held
# against. The unit, art and play programs run in the sanitizer build, from
# the same objects: compiled here as well, side by side with it, they would
# be compiled twice.
NORMAL_TEST_TARGETS = vessurin gfx package_files damage_watch close_window vessurin_art_lsan \
  frame_bench bare_loop present_counter play_trace
normal-test-build: deps
	$(call same_generator,$(BUILD))
	$(call configure,$(BUILD),$(NORMAL_CONFIGURE))
	cmake --build $(BUILD) -j $(JOBS) --target $(NORMAL_TEST_TARGETS)

# Inside make test the art is there already: the fuzz and browser builds
# leave the normal build's folder alone rather than run a second Ninja in it
# beside the normal build's own.
AFTER_NORMAL_BUILD = $(if $(ART_BUILT),,build)
AFTER_ART = $(if $(ART_BUILT),,art)

# make test's groups, on their own: each expects its build to be there.
# The sanitizer build's run beside the others: they mostly wait, on windows
# and on the page's animations, while it keeps the processor busy.
asan-tests:
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) \
	  -E '^(window[.]|package[.]|bench[.]|art[.]no_leaks$$)'

# Each fuzz target for 10 s, and the inputs that once crashed one.
fuzz-tests:
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

normal-tests:
	cd $(BUILD) && ctest --output-on-failure $(NORMAL_TESTS)

web-play-tests:
	cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS)

# The test files side by side, each with its own browsers; one line a check
# even when the output is not a terminal (make test keeps it until the end).
# Every file at once: each mostly waits on the game's animations, and the
# longest file alone (web.test.mjs) takes a minute.
PAGE_TEST_FILES_AT_ONCE ?= 8
page-tests:
	WEB_DIR=$(abspath $(WEB_SITE)) WEB_BUILD=$(abspath $(WEB_BUILD)) \
	  node --test --test-concurrency=$(PAGE_TEST_FILES_AT_ONCE) --test-reporter=spec tests/browser/

build: deps
	$(call same_generator,$(BUILD))
	$(call configure,$(BUILD),$(NORMAL_CONFIGURE))
	cmake --build $(BUILD) -j $(JOBS)

program: deps
	$(call same_generator,$(BUILD))
	$(call configure,$(BUILD),$(NORMAL_CONFIGURE))
	cmake --build $(BUILD) -j $(JOBS) --target vessurin

asan-build: deps
	$(call same_generator,$(ASAN_BUILD))
	$(call configure,$(ASAN_BUILD),$(CMAKE_CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_CXX_FLAGS="$(PREFIX_MAP)" -DVESSURIN_SANITIZE=ON)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests art_tests play_tests bot_games play_trace

# Long runs under the sanitizers: $(SOAK_GAMES) bot games, with every rule
# watched, shared among $(JOBS) processes; they print what was played.
soak: soak-games soak-kill soak-fuzz soak-idle soak-repeat

soak-games: asan-build
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) tests/play/bot_games --games $(SOAK_GAMES) --seed 100000 \
	  --jobs $(JOBS)

# Seeded from the normal build's pictures: the art generator is not compiled
# a third time, with clang.
fuzz-build: $(AFTER_NORMAL_BUILD)
	$(call same_generator,$(FUZZ_BUILD))
	$(call configure,$(FUZZ_BUILD),$(CMAKE_CONFIGURE) -B $(FUZZ_BUILD) -DVESSURIN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="$(PREFIX_MAP)" -DVESSURIN_FUZZ_GFX=$(CURDIR)/$(BUILD)/gfx)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The best score's file checked after $(SOAK_KILLS) kills in the middle of saving.
soak-kill: build
	VESSURIN_KILLS=$(SOAK_KILLS) $(BUILD)/tests/unit_tests --gtest_filter='RecordKill.*'

# A settled menu idling for $(SOAK_IDLE) s: nothing drawn, no pixel changed.
soak-idle: build tools
	DAMAGE_WATCH=$(BUILD)/tests/damage_watch IDLE_SECONDS=$(SOAK_IDLE) \
	  tests/window/idle_window_test.sh $(BUILD)/vessurin

# The window tests and the page's checks $(SOAK_RUNS) times over, side by side
# as make test runs them in a fresh clone, with the game compiled again and
# again beside them: what fails only now and then on a busy machine shows here.
soak-repeat: build web tools
	scripts/repeat-tests.sh --pages $(WEB_SITE) --load $(BUILD) $(SOAK_RUNS) $(NORMAL_TESTS)

# Each fuzz target for a million inputs; the counts are printed.
soak-fuzz: fuzz-build
	cd $(FUZZ_BUILD) && ctest -C Soak -L soak --output-on-failure -V

# Only the art and the icons of the normal build, which the browser build
# serves: its generator draws with cairo, which is not compiled for the web.
art: deps
	$(call same_generator,$(BUILD))
	$(call configure,$(BUILD),$(NORMAL_CONFIGURE))
	cmake --build $(BUILD) -j $(JOBS) --target gfx package_files

# Emscripten's optimiser finds its JavaScript parser under NODE_PATH. em++
# goes through ccache too: a fresh clone's browser build then only links.
web: $(AFTER_ART) web-deps
	$(call same_generator,$(WEB_BUILD))
	$(call configure,$(WEB_BUILD),NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
	  -DVESSURIN_WEB_GFX=$(CURDIR)/$(BUILD)/gfx -DVESSURIN_WEB_ICONS=$(CURDIR)/$(BUILD)/packaging \
	  -DVESSURIN_WEB_OUT=$(CURDIR)/$(WEB_SITE) -DVESSURIN_DESKTOP_BUILD=$(CURDIR)/$(BUILD))
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

web-deps:
	@./scripts/install-deps.sh web

# A service worker needs a secure origin: 127.0.0.1 is one, plain http or not.
# The program and scripts go out gzip-compressed, as from a static host
# (`python3 -m http.server` in $(WEB_SITE) serves the same page, only larger).
web-run: web
	@echo "Vessurin in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	scripts/serve-web.py --bind 127.0.0.1 --port $(WEB_PORT) $(WEB_SITE)

# The Debian package, $(BUILD)/vessurin_<version>_amd64.deb.
package: build tools
	cd $(BUILD) && cpack

# The web build (build-web/, made by `make web`) in the system's headless
# Chromium, and a few checks in Firefox and WebKitGTK: what a player sees and
# does on the page, by its pixels and its window.vessurin hooks (tests/browser/).
web-test: web tools
	$(MAKE) --no-print-directory page-tests

# The page's CPU, frame rate, start-up and sizes beside a bare page that draws
# one full-size picture every frame (bench/web/); medians of $(RUNS) runs each.
# Then the game's size on phones and a tablet, and a fingertip's hit chance.
# Then first and second visits on a slow phone network, served as by web-run,
# with a filmstrip of the ratio-3 phone's, and Lighthouse's audit; both leave
# what they saw in $(WEB_BUILD)/bench/.
RUNS ?= 3
web-bench: web tools bench/web/node_modules/.package-lock.json
	node bench/web/bench.mjs --runs $(RUNS) --web-dir $(WEB_SITE)
	node bench/web/arrangement.mjs --web-dir $(WEB_SITE)
	node bench/web/cold_load.mjs --runs $(RUNS) --web-dir $(WEB_SITE) --filmstrip $(WEB_BUILD)/bench/filmstrip
	node bench/web/lighthouse.mjs --web-dir $(WEB_SITE) --report $(WEB_BUILD)/bench/lighthouse

# Lighthouse, for web-bench only, exactly as locked: npm runs again only when
# the lock changes. It drives the system's Chromium; no browser is downloaded.
bench/web/node_modules/.package-lock.json: bench/web/package-lock.json
	cd bench/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error

deps:
	@./scripts/install-deps.sh build

tools:
	@./scripts/install-deps.sh tools

# Nothing compiles against the test tools: they install while the builds run.
tools-started: deps
	@./scripts/install-deps.sh tools --background $(TOOLS_INSTALL)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_SITE) $(WEB_BUILD)
