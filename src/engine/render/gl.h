#pragma once
// The OpenGL entry points, called directly: the desktop build links libOpenGL (glvnd, through
// CMake's OpenGL::GL), which exports every core function and dispatches to the driver of the
// current context, GLX or EGL alike. That spares a loader and its table of function pointers.
// GLES 3 platforms (phones, and the browser's WebGL 2) export their functions the same way from
// libGLESv3; HS_GLES says which of the two the build is for.
//
// Include this rather than <GL/gl.h> or <SDL_opengl.h>, which declare the same names again.

#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
#define HS_GLES 1
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
