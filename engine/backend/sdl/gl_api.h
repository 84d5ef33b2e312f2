#pragma once
// The OpenGL entry points the renderer calls. On the desktop epoxy loads them for a 3.3 core or an
// ES 3.0 context; in the browser emscripten maps the ES 3.0 API onto WebGL 2, so only the functions
// both have may be used.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
