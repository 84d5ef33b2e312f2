#pragma once
// Draws the ad stand-in's full-screen ads and banners and the review stand-in's rating dialog in
// the window, as overlays above the game's UI. Call once at start-up, before the window opens.
void installServiceOverlays();
