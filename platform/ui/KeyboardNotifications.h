#pragma once

// The keyboard's notifications. A desktop has no on-screen keyboard, so nothing in the platform
// posts them on its own; a screen that makes room for a keyboard observes them, and tests (or a
// touch-screen shell) post them with the keyboard's end frame (a QRectF in window coordinates)
// under kKeyboardFrameEndKey.
namespace KeyboardNotifications {

constexpr auto kDidShow = "UIKeyboardDidShowNotification";
constexpr auto kDidHide = "UIKeyboardDidHideNotification";
constexpr auto kDidChangeFrame = "UIKeyboardDidChangeFrameNotification";
constexpr auto kKeyboardFrameEndKey = "UIKeyboardFrameEndUserInfoKey";

} // namespace KeyboardNotifications
