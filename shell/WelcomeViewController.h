#pragma once

#include "platform/core/Scheduler.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

class View;

// The welcome guide of a version's first run: full-width pictures swiped through with page
// dots. It ends when the user drags more than a tenth of a page past the last page, or by
// itself 3.0 seconds after the last page came to rest; then it calls the end handler exactly
// once (with false: the guide has no "follow" choice). Reads only its pictures; stores nothing.
// Its layout "WelcomeViewController" gives the paging scroll view and a hidden page control
// that places the dots.
class WelcomeViewController final : public ViewController, public ScrollViewDelegate {
    Q_OBJECT
public:
    using Handler = std::function<void(bool follow)>;

    explicit WelcomeViewController(QObject* parent = nullptr);
    ~WelcomeViewController() override;

    // Registers the layout "WelcomeViewController".
    static void registerNib();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }

    // Sets the end handler.
    void scrollViewToEndView(Handler handler);

    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;

    // The auto-enter timer: (re)armed for 3.0 s, paused, or dropped.
    void startTimer();
    void stopTimer();
    void invalidTimer();
    // Ends the guide: the handler once, then never again.
    void enterHomeView();
    [[nodiscard]] bool isLastPage() const;

    // Outlets the tests read.
    [[nodiscard]] ScrollView* scrollView() const { return m_scrollView; }
    [[nodiscard]] PageControl* pageControl() const { return m_pageControl; }
    [[nodiscard]] PageControl* pageIndicator() const { return m_pageIndicator; }
    [[nodiscard]] bool isTimerArmed() const;
    [[nodiscard]] int pageCount() const { return m_pageCount; }

private:
    static QList<QObject*> buildNib(QObject* owner);
    void setupGuideView();
    // Gives the first `count` pages their pictures, those that have none yet.
    void showPagePictures(int count);
    void followPage();

    int m_pageCount = 0;
    QPointer<ScrollView> m_scrollView;
    QPointer<PageControl> m_pageControl;
    QPointer<PageControl> m_pageIndicator;
    QList<QPointer<ImageView>> m_pages;
    bool m_pagesAwaitPaint = false;
    bool m_hasTimer = false;
    Scheduler::TaskId m_enterTimer = 0;
    Handler m_handler;
};
