/*
 * The rule agrees only when the other recognizer is a screen-edge pan; any other recognizer, or
 * null, gets false. Installing it replaces the registry's current rule.
 */
#include "kit/ScrollViewPanGestureEvent.h"

#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"

bool gestureRecognizerShouldRecognizeSimultaneously(ScrollView*, GestureRecognizer* other)
{
    return qobject_cast<ScreenEdgePanGestureRecognizer*>(other) != nullptr;
}

void installScrollViewPanGestureEvent()
{
    ScrollView::SimultaneousRuleRegistry::current() = &gestureRecognizerShouldRecognizeSimultaneously;
}
