#pragma once
// The menus ask the ad service for an interstitial just before they move on, and move on whatever
// happens to the ad: a process without the ad service (a launch straight into a menu, a test) moves
// on without one.
void RequestInterstitial();
