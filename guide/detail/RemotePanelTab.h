#pragma once

#include "platform/ui/Button.h"

// The tab at the live page's right edge that shows a remote panel lies behind the page (a swipe
// to the left or a tap opens it): a narrow rounded tab against the edge, a chevron pointing the
// way. The page places it and says what a tap does.
class RemotePanelTab final : public Button {
    Q_OBJECT

public:
    static constexpr qreal kWidth = 22;
    static constexpr qreal kHeight = 64;

    RemotePanelTab();
};
