/*
 * Pairs the SDK's banner size and position values with text names for serialized fields, such as
 * adSize and adPos in VexaAds.
 */
#pragma once
// How the scene's author writes the ad SDK's banner sizes and positions in a scene file.
#include "engine/serial/fields.h"
#include "sdk/ads/banner_position.h"
#include "sdk/ads/banner_size.h"

// The strings are part of the scene format: after renaming one, scenes that hold the old word no
// longer match it.
DRIVETIME_ENUM_NAMES(sdk::ads::BannerSize, {sdk::ads::BannerSize::Standard, "Standard"},
                     {sdk::ads::BannerSize::Large, "Large"}, {sdk::ads::BannerSize::MediumRectangle, "MediumRectangle"},
                     {sdk::ads::BannerSize::Leaderboard, "Leaderboard"})

DRIVETIME_ENUM_NAMES(sdk::ads::BannerPosition, {sdk::ads::BannerPosition::TopLeft, "TopLeft"},
                     {sdk::ads::BannerPosition::TopCenter, "TopCenter"},
                     {sdk::ads::BannerPosition::TopRight, "TopRight"}, {sdk::ads::BannerPosition::Center, "Center"},
                     {sdk::ads::BannerPosition::BottomLeft, "BottomLeft"},
                     {sdk::ads::BannerPosition::BottomCenter, "BottomCenter"},
                     {sdk::ads::BannerPosition::BottomRight, "BottomRight"})
