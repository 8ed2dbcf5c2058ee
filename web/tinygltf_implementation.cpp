// tinygltf's loader for the browser build, where Debian's shared library is not at hand. Images
// inside glTF files are read with stb, whose implementation web/stb_implementations.c compiles.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
