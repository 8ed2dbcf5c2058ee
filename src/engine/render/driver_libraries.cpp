#include "engine/render/driver_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

// GCC says so with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define HS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define HS_LEAK_CHECKED 1
#endif
#endif

#if defined(HS_LEAK_CHECKED)
// SDL's X11 driver starts D-Bus (screen saver inhibition, input methods), and libdbus keeps a
// buffer for the life of the process that LeakSanitizer reports at exit. It is not the game's.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// Mesa's drivers keep thread-local state in dynamically allocated TLS; with the interception of
// __tls_get_addr on, LeakSanitizer walks each thread's table of such blocks at exit and, on this
// glibc, can meet a stale entry and crash ("Tracer caught signal 11") after a run that went well.
// Off, those blocks are not searched for pointers, which can only add leak reports, never hide
// one. Weak, so that a test program's own defaults (tests/common) take its place.
extern "C" __attribute__((weak, used, visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace engine {

void KeepDriverLibrariesLoaded() {
#if defined(HS_LEAK_CHECKED)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD: only what is loaded already; the extra reference is never dropped.
            if (info->dlpi_name && info->dlpi_name[0]) {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

}  // namespace engine
