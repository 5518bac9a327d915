# The front door. Every target installs what is missing first.
.PHONY: all deps native preview test clean

PREVIEW_OUT ?= $(CURDIR)/hud.png

all: native

deps:
	@scripts/install-deps.sh

native: deps
	cmake --preset native
	cmake --build --preset native

preview: native
	build/native/bin/zorvex-preview --out $(PREVIEW_OUT)

test: native
	ctest --preset native

clean:
	rm -rf build dist
