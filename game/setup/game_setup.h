#pragma once
// What the game gives the engine before its first scene loads: the scene build list and the
// service overlays (ads, banners, the rating dialog). Called once at start-up by the executable
// (and the browser build), and by test fixtures that start the game's own scenes.
void installGame();
