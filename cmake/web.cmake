# The browser build's libraries, under the names the desktop's find_package calls give them, so
# that src/ links the same targets either way. They come from the WebAssembly prefix that
# scripts/web-deps builds (HS_WEB_PREFIX); the header-only ones were copied into it.

if(NOT HS_WEB_PREFIX OR NOT EXISTS "${HS_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "HS_WEB_PREFIX must name the prefix scripts/web-deps built "
                        "(got \"${HS_WEB_PREFIX}\"); `make web` passes it")
endif()

enable_language(C)  # stb, below

set(HS_WEB_INCLUDE "${HS_WEB_PREFIX}/include")
set(HS_WEB_LIB "${HS_WEB_PREFIX}/lib")

function(hs_web_library name)
    cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(libs)
    foreach(lib IN LISTS ARG_LIBS)
        list(APPEND libs "${HS_WEB_LIB}/lib${lib}.a")
    endforeach()
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${HS_WEB_INCLUDE};${ARG_INCLUDES}"
        INTERFACE_LINK_LIBRARIES "${libs}"
        INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
        INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

hs_web_library(Threads::Threads)
hs_web_library(SQLite::SQLite3 LIBS sqlite3)
hs_web_library(nlohmann_json::nlohmann_json)
hs_web_library(glm::glm)
hs_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY=1)
hs_web_library(OpenGL::GL OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
hs_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${HS_WEB_INCLUDE}/SDL2")
hs_web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES "${HS_WEB_INCLUDE}/SDL2")
set(BULLET_INCLUDE_DIRS "${HS_WEB_INCLUDE}/bullet")
set(BULLET_LIBRARIES "${HS_WEB_LIB}/libBulletDynamics.a" "${HS_WEB_LIB}/libBulletCollision.a"
                     "${HS_WEB_LIB}/libLinearMath.a")
set(RECAST_INCLUDE_DIR "${HS_WEB_INCLUDE}")
set(RECAST_LIBRARY "${HS_WEB_LIB}/libRecast.a")
set(DETOUR_LIBRARY "${HS_WEB_LIB}/libDetour.a")
set(DETOUR_CROWD_LIBRARY "${HS_WEB_LIB}/libDetourCrowd.a")

# Debian's libstb.so holds stb's implementations on the desktop; here they are compiled in.
add_library(hs_stb STATIC "${PROJECT_SOURCE_DIR}/web/stb_implementations.c")
target_include_directories(hs_stb SYSTEM PUBLIC "${HS_WEB_INCLUDE}/stb")
target_compile_options(hs_stb PRIVATE -w)  # the library's code, not ours
add_library(PkgConfig::STB ALIAS hs_stb)

# The same for tinygltf's loader (the models): a shared library on the desktop, compiled in here.
add_library(hs_tinygltf STATIC "${PROJECT_SOURCE_DIR}/web/tinygltf_implementation.cpp")
target_link_libraries(hs_tinygltf PUBLIC hs_stb nlohmann_json::nlohmann_json)
target_compile_options(hs_tinygltf PRIVATE -w -fexceptions)
add_library(TinyGLTF::TinyGLTF ALIAS hs_tinygltf)

# Routines use symmetric transfer between coroutines, which wasm does as tail calls; libc++ 13
# offers the coroutine types only as <experimental/coroutine> (engine/core/std_compat.h).
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
# Bad data (malformed JSON) is reported through exceptions, which emscripten leaves out unless
# asked; EM_ASM's JavaScript names its arguments $0, $1...
add_compile_options(-fexceptions -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

# The page: the game, its assets and its font packed beside it, the page's shell and its
# script, and the browser's persistent storage (IDBFS) for the data folder.
set(HS_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
function(hs_web_page target)
    set(web "${PROJECT_SOURCE_DIR}/web")
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME index SUFFIX ".html"
        RUNTIME_OUTPUT_DIRECTORY "${HS_WEB_OUTPUT}"
        LINK_DEPENDS "${web}/shell.html;${web}/pre.js")
    target_link_options(${target} PRIVATE
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
        -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
        # SDL's audio calls two of emscripten's JavaScript helpers (the one that resumes audio
        # at the player's first gesture, and dynCall) that nothing else pulls in; a file, as
        # their names begin with '$', which the build tools would take for a variable.
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_functions.json"
        -sEXPORTED_RUNTIME_METHODS=FS
        "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
        "SHELL:--preload-file ${HS_WEB_FONT}@${HS_WEB_FONT}")
endfunction()
