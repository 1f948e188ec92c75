#pragma once

// The editor's size on screen for a zoom times the host's scale, on the 3840 x 2160 screen that
// scripts/in-display.sh starts: the largest zoom that fits the screen's work area is shown past it.
namespace ZoomCases
{
struct Case
{
    float zoom, hostScale;
    int width, height;
};

inline constexpr Case onFourKScreen[] = {
    { 0.75f, 1.0f, 675, 495 },   { 1.0f, 1.0f, 900, 660 },    { 1.5f, 1.0f, 1350, 990 },
    { 2.0f, 1.0f, 1800, 1320 },  { 3.0f, 1.0f, 2700, 1980 },
    { 0.75f, 1.5f, 1013, 743 },  { 1.0f, 1.5f, 1350, 990 },   { 1.5f, 1.5f, 2025, 1485 },
    { 2.0f, 1.5f, 2700, 1980 },  { 3.0f, 1.5f, 2700, 1980 },  // 300 % would be 4050 x 2970: 200 % fits
    { 0.75f, 2.0f, 1350, 990 },  { 1.0f, 2.0f, 1800, 1320 },  { 1.5f, 2.0f, 2700, 1980 },
    { 2.0f, 2.0f, 2700, 1980 },  { 3.0f, 2.0f, 2700, 1980 },  // both capped to 150 %
};
} // namespace ZoomCases
