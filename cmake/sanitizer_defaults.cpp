// Sanitizer runtime defaults for the sanitizer builds' executables. The runtime asks for these
// functions by name at start-up; options given in ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS or
// TSAN_OPTIONS still override them.

extern "C" {

const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }

const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// The first data race ends the process, with a failing status.
const char* __tsan_default_options() { return "halt_on_error=1"; }

// Leaks the sanitizer build does not count as ours: only allocations made inside fontconfig, which
// keeps its configuration and font pattern caches until FcFini. The stand-in's raster releases
// them in releaseFontCaches(), which the preview calls before it exits; a test program that
// paints text and leaves through GoogleTest's main keeps them to the end. Nothing of the
// plug-in or the stand-in allocates through fontconfig.
const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
}
