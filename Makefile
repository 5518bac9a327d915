# The front door. Every target installs what is missing first.
# Debian's emscripten runs on Debian's Node modules, whichever node comes first on PATH.
export NODE_PATH := /usr/share/nodejs

.PHONY: all deps native windows web sanitize tsan preview test bench fuzz format dist clean

PREVIEW_OUT ?= $(CURDIR)/hud.png
FUZZ_SECONDS ?= 60
export FUZZ_SECONDS

all: native

deps:
	@scripts/install-deps.sh

native: deps
	cmake --preset native
	cmake --build --preset native

# zorvex-check.exe carries the example zorvex.ini that the native build writes.
windows: native
	cmake --preset windows
	cmake --build --preset windows

# Zorvex Studio, build/web/zorvex-studio.html: one file with everything inlined. It carries the
# native build's icons.
web: native
	cmake --preset web
	cmake --build --preset web

# Every native test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

# The threaded host's tests with the stand-in, both plug-ins and the preview built with
# ThreadSanitizer; the first data race fails the run.
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

preview: native
	build/native/bin/zorvex-preview --out $(PREVIEW_OUT)

# The native tests include the Wine end-to-end runs, which need the Windows build, and the
# studio's runs in Chromium, which need the web build. Each build finds what it takes from
# another as that build's package (cmake/build_package.cmake) when it is configured: the native
# build once more, now that the other two are there, and is built again with what it found.
test: native windows web
	cmake --preset native
	cmake --build --preset native
	ctest --preset native
	$(MAKE) sanitize
	$(MAKE) tsan

# The native benchmark, the Windows plug-ins' frames under Wine, then Zorvex Studio's redraws in
# headless Chromium.
bench: native windows web
	scripts/bench.sh

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	scripts/fuzz.sh

# Rewrites the C++ that is not as .clang-format has it; make test fails on such a file.
format: deps
	scripts/format.sh

# The release carries Zorvex Studio's page: the Windows build finds it once the web build is there.
dist: native windows web
	cmake --preset windows
	cmake --build --preset windows --target dist

clean:
	rm -rf build dist
