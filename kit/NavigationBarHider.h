#pragma once

class ViewController;

// For full pages that draw their own top bar: hides the navigation stack's bar while the page is
// on top and gives the stack back the bar as it found it when the page goes.
class NavigationBarHider {
public:
    // From the page's viewWillAppear.
    void hide(ViewController* page, bool animated);
    // From the page's viewWillDisappear.
    void restore(ViewController* page, bool animated) const;

private:
    bool m_wasHidden = false;
};
