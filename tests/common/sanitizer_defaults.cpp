// Defaults for AddressSanitizer and LeakSanitizer in the test programs. The sanitizer runtime
// calls this before main; in a build without the sanitizers nothing does.
//
// intercept_tls_get_addr=0: Mesa's drivers keep thread-local state in dynamically allocated TLS.
// With the interception on, LeakSanitizer walks every thread's table of such blocks at exit and,
// on this glibc, can meet an entry of a library that SDL has unloaded and crash ("Tracer caught
// signal 11"), failing a test that passed. Off, those blocks are not searched for pointers: that
// can only add leak reports, never hide one.

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
