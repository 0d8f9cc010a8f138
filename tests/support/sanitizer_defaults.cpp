// What every sanitized test program asks of the sanitizers' runtime, built
// into the program rather than handed to it in the environment: an option
// string cannot quote a path, so a suppressions file named there breaks the
// whole run in a checkout whose path holds a space, and a program started
// by hand or by a test of its own needs the same as one CTest starts.

// The libraries that keep allocations for the life of the process, which the
// leak check at exit would report: the X and D-Bus clients, font
// configuration and the GL driver (the window tests load it).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libfontconfig.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n";
}

// The suppressions that matched are not listed after every run.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// The runtime's record of each thread's dynamic TLS blocks (those of
// libraries loaded later, such as the GL driver's) is built from a guess at
// glibc's layout that an older glibc's takes a block for when it happens to
// start 16 bytes into a page: the leak check at exit then scans a range that
// is not memory, and its tracer dies with a SIGSEGV after every test has
// passed. Where a block starts depends on what was allocated before it, down
// to the length of the checkout's path, so the failure came and went with
// the folder and the load. Without the record those blocks are still roots:
// the leak check counts whatever the dynamic linker allocated as reachable
// and scans it, dynamic TLS among it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
