#pragma once

// Orientation masks, as the platform numbers them (portrait 2, upside down 4, both 6).
namespace InterfaceOrientationMask {
constexpr unsigned Portrait = 1u << 1;
constexpr unsigned PortraitUpsideDown = 1u << 2;
constexpr unsigned LandscapeRight = 1u << 3;
constexpr unsigned LandscapeLeft = 1u << 4;
constexpr unsigned AllButUpsideDown = Portrait | LandscapeLeft | LandscapeRight;
constexpr unsigned All = AllButUpsideDown | PortraitUpsideDown;
} // namespace InterfaceOrientationMask

// One orientation, as the platform numbers it.
enum class InterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

enum class StatusBarStyle { Default = 0, LightContent = 1 };
enum class StatusBarAnimation { None = 0, Fade = 1, Slide = 2 };

// How a presented screen covers the one below it.
enum class ModalPresentationStyle { FullScreen = 0, OverFullScreen = 5, OverCurrentContext = 6 };

// The height of the status bar in points.
constexpr double kStatusBarHeight = 20;
