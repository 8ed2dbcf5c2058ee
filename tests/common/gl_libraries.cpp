/*
 * Walks the loaded shared objects and reopens each named one with RTLD_NODELETE, so that a later
 * dlclose no longer unmaps it.
 */
#include "common/gl_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

namespace test {

void KeepLoadedLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The main program is listed with an empty name and is passed over.
            if (info->dlpi_name && info->dlpi_name[0]) {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace test
