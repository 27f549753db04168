#pragma once

class GestureRecognizer;
class ScrollView;

// Every scroll view lets a screen-edge pan (the back swipe) run together with its own drag, so
// the back swipe keeps working over scrolling content.
[[nodiscard]] bool gestureRecognizerShouldRecognizeSimultaneously(ScrollView* scrollView, GestureRecognizer* other);
// Puts the rule in place for every scroll view (done once at start-up).
void installScrollViewPanGestureEvent();
