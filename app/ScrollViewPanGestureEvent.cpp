/*
 * Installs a ScrollView rule that lets a scroll view's gestures run together with another
 * recognizer only when qobject_cast finds that recognizer is a ScreenEdgePanGestureRecognizer.
 */
#include "app/ScrollViewPanGestureEvent.h"

#include "platform/ScreenEdgePanGestureRecognizer.h"
#include "platform/ScrollView.h"

bool gestureRecognizerShouldRecognizeSimultaneously(ScrollView*, GestureRecognizer* other)
{
    return qobject_cast<ScreenEdgePanGestureRecognizer*>(other) != nullptr;
}

void installScrollViewPanGestureEvent()
{
    ScrollView::setSimultaneousRule(&gestureRecognizerShouldRecognizeSimultaneously);
}
