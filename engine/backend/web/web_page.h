#pragma once
// The game in a browser page (emscripten). The page (web/loader.js) mounts the data directory on
// IndexedDB and takes the origin's Web Lock before the program starts; this side sets the process up
// to match: files readable after a reload, links opened in a new tab, the game paused while the
// page is hidden, and each commit of the saved data to the browser's storage reported in the log.
//
// Rule: a save counts as stored only when the browser has committed it; until then it lives in the
// page's memory, and a commit that fails is logged as an error (never as stored).
#include <string>

namespace engine::web {

// Call first in main: before any file of the data directory is created.
void preparePage();

// The CSS size of the page's canvas, in CSS pixels (the window size the game asks SDL for).
void canvasSize(int& width, int& height);

// Records how long one frame's step took (milliseconds), for the page's frame-time figures.
void recordStep(double milliseconds);

}  // namespace engine::web
