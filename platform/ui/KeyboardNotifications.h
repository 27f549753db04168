#pragma once

// The keyboard's notifications. A desktop has no on-screen keyboard, so nothing in the platform
// posts them on its own; a screen that makes room for a keyboard observes them, and tests (or a
// touch-screen shell) post them with the keyboard's end frame (a QRectF in window coordinates)
// under kKeyboardFrameEndKey.
namespace KeyboardNotifications {

constexpr auto kDidShow = "KeyboardDidShowNotification";
constexpr auto kDidHide = "KeyboardDidHideNotification";
constexpr auto kDidChangeFrame = "KeyboardDidChangeFrameNotification";
constexpr auto kKeyboardFrameEndKey = "KeyboardFrameEndUserInfoKey";

} // namespace KeyboardNotifications
