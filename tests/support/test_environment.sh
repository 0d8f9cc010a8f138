# The environment every test runs in, sourced by test.sh (and by the check
# that the suite runs from a folder whose path holds spaces): no path goes
# into it, since the sanitizers' option strings cannot quote one. What the
# sanitized programs need beyond it is built into them
# (tests/support/sanitizer_defaults.cpp).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
export GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456
export SDL_AUDIODRIVER=dummy
