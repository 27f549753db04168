#pragma once

class ViewController;

// The gestures of a page with a remote panel behind it (the right side of its side drawer): a
// swipe to the left opens the panel (or closes it when open), a swipe to the right or a tap
// closes it when it is open. Without a drawer they do nothing.
class RemotePanelGestures final {
public:
    RemotePanelGestures() = delete;

    static void addTo(ViewController* page);
};
