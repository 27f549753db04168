#pragma once

#include "kit/NavigationBarHider.h"
#include "kit/ScreenLoading.h"
#include "data/records/NewsModel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class Button;
class Label;
class LumoPhotoView;
class PhotoBrowserDataSource;
class TextView;
class View;

// The full-screen photo gallery: pages through a news item's pictures (at most three page
// views exist: the current one and its neighbours), with the current picture's caption, and a
// bottom bar with back, the position "n/total", saving the picture to the album and, for a
// gallery opened by news id, sharing. Opened by news id it fetches the item itself ("news
// details"); opened over given pictures it starts on the given one. An empty gallery reads
// "0/0" and offers neither saving nor sharing.
class LumoPhotoScrollViewController final : public ViewController, private ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr qreal kPageGap = 20;
    static constexpr qreal kBarHeight = 40;
    static constexpr qreal kCaptionHeight = 60;
    static constexpr qreal kBarButtonWidth = 64;
    static constexpr qreal kBarButtonHeight = 38;

    explicit LumoPhotoScrollViewController(quint64 newsId, QObject* parent = nullptr);
    LumoPhotoScrollViewController(std::shared_ptr<PhotoBrowserDataSource> dataSource, int startIndex,
                                  QObject* parent = nullptr);
    ~LumoPhotoScrollViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    [[nodiscard]] bool prefersStatusBarHidden() const override { return true; }
    [[nodiscard]] bool shouldAutorotate() const override { return false; }

    void back();
    void saveImage();
    void shared();

    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    [[nodiscard]] int photoCount() const { return m_photoCount; }
    [[nodiscard]] const std::optional<NewsModel>& news() const { return m_news; }
    [[nodiscard]] ScrollView* pagingScrollView() const { return m_pagingScrollView; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] TextView* captionView() const { return m_captionView; }
    [[nodiscard]] Button* saveButton() const { return m_saveButton; }
    [[nodiscard]] Button* shareButton() const { return m_shareButton; }
    // The view of each page, null where a page is not loaded.
    [[nodiscard]] QList<LumoPhotoView*> pageViews() const;

private:
    void buildBottomBar();
    void requestPhotos();
    void takeDataSource(std::shared_ptr<PhotoBrowserDataSource> dataSource);
    void initScrollView();
    void updateContentSize();
    [[nodiscard]] QRectF frameForPage(int index) const;
    void setCurrentIndex(int index);
    void loadPage(int index);
    void unloadPage(int index);
    void updateTitleAndCaption();
    void shareGZNewsDetialWithImage(const QPixmap& image);

    void scrollViewDidScroll(ScrollView* scrollView) override;

    std::shared_ptr<PhotoBrowserDataSource> m_dataSource;
    quint64 m_newsId = 0;
    std::optional<NewsModel> m_news;
    int m_startIndex = 0;
    int m_currentIndex = 0;
    int m_photoCount = 0;
    QList<QPointer<LumoPhotoView>> m_pageViews;
    ScrollView* m_pagingScrollView = nullptr;
    View* m_bottomBar = nullptr;
    Label* m_titleLabel = nullptr;
    TextView* m_captionView = nullptr;
    Button* m_saveButton = nullptr;
    Button* m_shareButton = nullptr;
    NavigationBarHider m_barHider;
    ScreenLoading m_loading;
};
