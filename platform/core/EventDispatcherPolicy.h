#pragma once

// Which event loop Qt runs. Its default on Linux also serves GLib's main context, and wakes it
// with a write() to an eventfd at every event posted; a screen posts two for each view it makes
// (its polish, and an update when shown), so opening a remote's panel spent 6-10 % of its time
// in those system calls. Qt's own loop writes once, until it next runs. Nothing the app uses
// needs GLib's context served: Qt's D-Bus, sockets and file watchers, the web engine, the FFmpeg
// media backend and PulseAudio's threaded loop all run on either loop. GTK's own dialogs (a GTK
// platform theme's file dialog) do need it: the photo picker asks for Qt's dialog when the loop
// does not serve GLib (servesGlibContext()).
class EventDispatcherPolicy final {
public:
    EventDispatcherPolicy() = delete;

    // Qt reads its choice (the variable QT_NO_GLIB) when the application object makes the main
    // thread's loop: call this just before. A QT_NO_GLIB the user set is left alone (set empty,
    // it keeps GLib's loop).
    static void chooseBeforeApplication();
    // Just after the application object is made: takes back out of the environment what
    // chooseBeforeApplication() put there, so that the programs the app starts (a browser
    // through xdg-open) choose their loop as they would anyway, and so do threads started later.
    static void settleAfterApplication();
    // Whether the running loop also serves GLib's default main context.
    [[nodiscard]] static bool servesGlibContext();
};
