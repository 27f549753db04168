#pragma once

#include "kit/BaseViewController.h"
#include "kit/NavigationBarHider.h"
#include "kit/PageNoticeView.h"
#include "kit/ScreenLoading.h"
#include "kit/ScreenMetrics.h"
#include "data/records/NewsModel.h"
#include "news/article/ActivityView.h"
#include "news/article/AdView.h"
#include "news/article/MoviePlayer.h"
#include "platform/web/WebView.h"

#include <QPointer>

#include <optional>

class Button;
class HotsHeaderView;
class Label;
class ScrollView;
class View;

// One news article ("news_details"): a header (the player for video and audio news, else a
// pager over up to five of the article's pictures that opens the gallery), the title, the
// source and date, the HTML body, an activity card and an advert card below the body, and a
// toolbar with back, favourite and share. The body is shown with page scripts off; any link
// in it opens in the in-app browser, never in the body view. Favourites are NewsFavorite rows
// of the object store; sharing goes through NewsShareRegistry. An article that could not be
// loaded (the server away, a broken answer) says "加载失败" in the page's place, with
// "重新加载", which asks for it again.
class GZNewsDetailViewController final : public BaseViewController, private WebViewDelegate {
    Q_OBJECT

public:
    static constexpr qreal kHeaderHeight = 240;
    static constexpr qreal kPlayerTop = ScreenMetrics::kStatusBarHeight;
    static constexpr qreal kToolbarHeight = 44;
    static constexpr qreal kMinimumBodyHeight = 120;
    static constexpr qreal kCardLeft = 20;
    static constexpr qreal kCardWidth = 280;
    static constexpr qreal kPictureCardHeight = 136;
    static constexpr qreal kSmallCardHeight = 70;
    static constexpr qreal kCardGap = 8;
    static constexpr int kMaxHeaderPictures = 5;
    static constexpr auto kPlaybackErrorText = "播放出错，请稍候重试";
    static constexpr auto kLoadFailed = "加载失败";
    static constexpr auto kRetry = "重新加载";
    // Asked of the body once it has loaded: the height of its content.
    static constexpr auto kBodyHeightScript = "document.documentElement.scrollHeight";

    explicit GZNewsDetailViewController(quint64 newsId, QObject* parent = nullptr);
    ~GZNewsDetailViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Toolbar actions.
    void back();
    void favoriteNews();
    void share();
    void headerDidClick();
    void handleAcitivyTap();
    void handleAdTap();

    // The article page: the style head, the body fragment as received and the closing tags.
    [[nodiscard]] static QString articleHtml(const QString& contents);
    // The source and date line.
    [[nodiscard]] static QString sourceLine(const NewsModel& news);
    // The local file of a header picture: only for a plain file name.
    [[nodiscard]] static QString localPicturePath(const QString& imageUrl);

    [[nodiscard]] const std::optional<NewsModel>& newsMode() const { return m_newsMode; }
    [[nodiscard]] ScrollView* scrollView() const { return m_scorllView; }
    [[nodiscard]] WebView* contentsView() const { return m_contentsView; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* subTitleLabel() const { return m_subTitleLabel; }
    [[nodiscard]] HotsHeaderView* headerView() const { return m_headerView; }
    [[nodiscard]] MoviePlayer* player() const { return m_playLivesController; }
    [[nodiscard]] Label* playbackErrorLabel() const { return m_playbackErrorLabel; }
    [[nodiscard]] ActivityView* activityView() const { return m_activityView; }
    [[nodiscard]] AdView* adView() const { return m_adView; }
    [[nodiscard]] Button* favoriteButton() const { return m_btnBarFavorite; }
    [[nodiscard]] bool isContentHeightCalc() const { return m_isContentHeightCalc; }
    // Null until a load failed.
    [[nodiscard]] PageNoticeView* failureNotice() const { return m_failureNotice; }

private:
    void buildToolbar();
    void requestNewsDetail();
    void showFailureNotice(bool shown);
    void setUpNewsView();
    void loadingFavoriteNews();
    void addPlayerView(const QString& mediaPath);
    void showPlaybackError();
    void movieFinishedPlaying(MoviePlayer::FinishReason reason);
    void addHeaderView();
    void reloadTopView(const QList<ImageModel>& images);
    void addCards();
    void layoutBelowBody(qreal bodyHeight);
    void activityPictureArrived();
    void adPictureArrived();
    void shareGZNewsDetialWithImage(const QPixmap& image);

    bool webViewShouldStartLoad(WebView* webView, const WebNavigationAction& action) override;
    void webViewDidFinishLoad(WebView* webView) override;
    void webViewDidFailLoad(WebView* webView, const WebError& error) override;

    quint64 m_newsId = 0;
    std::optional<NewsModel> m_newsMode;
    ScrollView* m_scorllView = nullptr;
    WebView* m_contentsView = nullptr;
    Label* m_titleLabel = nullptr;
    Label* m_subTitleLabel = nullptr;
    View* m_toolbar = nullptr;
    Button* m_btnBarFavorite = nullptr;
    QPointer<PageNoticeView> m_failureNotice;
    HotsHeaderView* m_headerView = nullptr;
    QPointer<MoviePlayer> m_playLivesController;
    Label* m_playbackErrorLabel = nullptr;
    QPointer<ActivityView> m_activityView;
    QPointer<AdView> m_adView;
    qreal m_activityMadeHeight = 0;
    bool m_isContentHeightCalc = false;
    bool m_bodyLoaded = false;
    NavigationBarHider m_barHider;
    ScreenLoading m_loading;
    // The body's sign until its text has loaded (the run's first page waits for the web engine);
    // touches pass, so the article's bars stay in reach.
    ScreenLoading m_bodyLoading;
};
