#pragma once

#include "kit/BaseViewController.h"
#include "kit/NavigationBarHider.h"
#include "kit/ScreenLoading.h"
#include "data/records/NewsModel.h"
#include "data/records/TopicListModel.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class ArrayDataSource;
class Button;
class ImageView;
class LoadMoreFooter;
class RefreshHeader;
class RequestAnswer;

// A news topic: the topic's banner over a table of its news items ("news_topics", ten a page
// from page 1), with pull-to-refresh and load-more. Every appearance asks page 1 again, which
// replaces the items and starts the paging over; paging ends when the items are not a whole
// number of pages or a request fails, and a pull-to-refresh opens it again. Rows show the news
// cell and open nothing. Share hands "专题：" + the item's title with the topic's share link and
// the item's thumbnail (the app icon without one). Nothing is stored.
class NewsTopicViewController final : public BaseViewController, private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "NewsTopicViewController";
    static constexpr auto kCellIdentifier = "NewsListTableViewCellIdentifier";
    static constexpr quint64 kPageSize = 10;
    static constexpr int kRefreshHeaderTag = 200;
    static constexpr int kLoadMoreFooterTag = 400;
    static constexpr qreal kRowHeight = 71;
    static constexpr auto kShareTitlePrefix = "专题：";
    static constexpr auto kShareFallbackImage = "Icon";
    // No more pages exist.
    static constexpr int kNoMorePages = -1;

    // initWithNews: the topic's item of the news list; its topicId keys every request.
    explicit NewsTopicViewController(const NewsModel& news, QObject* parent = nullptr);
    ~NewsTopicViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return false; }

    // Top bar actions.
    void back();
    void shareAction();

    // The header's size for a banner of this size: 320 wide, the banner's proportions.
    [[nodiscard]] static QSizeF headerSizeFor(const QSize& picture);
    // The page after an answer for `answeredPage` (kNoMorePages for a failure) left `itemCount`
    // items: 0 becomes 1, and paging ends unless the count is a whole number of pages.
    [[nodiscard]] static int pageAfterAnswer(int page, int answeredPage, qsizetype itemCount);

    [[nodiscard]] const NewsModel& news() const { return m_news; }
    [[nodiscard]] quint64 topicId() const { return m_topicId; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] const std::optional<TopicListModel>& topicList() const { return m_topicList; }
    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] RefreshHeader* refreshHeader() const { return m_refreshHeader; }
    [[nodiscard]] LoadMoreFooter* loadMoreFooter() const { return m_loadMoreFooter; }
    [[nodiscard]] Button* shareButton() const { return m_shareButton; }

private:
    void buildTopBar();
    void setupMainScrollView();
    void requestTopicData(int page);
    void topicDataArrived(int page, const RequestAnswer& answer);
    void setupTableView(TableView* tableView, const QList<NewsModel>& items);
    void loadHeaderPicture(const QString& url);
    void loadMoreDone(int page);
    void refreshTriggered();
    void loadMoreTriggered();
    void updateFooterVisibility();
    void shareGZNewsDetialWithImage(const QPixmap& image);

    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;

    NewsModel m_news;
    quint64 m_topicId = 0;
    int m_page = 0;
    std::optional<TopicListModel> m_topicList;
    std::unique_ptr<ArrayDataSource> m_dataSource;
    // The table goes with the view, which a navigation stack may delete before this screen.
    QPointer<TableView> m_tableView;
    QPointer<RefreshHeader> m_refreshHeader;
    QPointer<LoadMoreFooter> m_loadMoreFooter;
    Button* m_shareButton = nullptr;
    QString m_headerUrl;
    NavigationBarHider m_barHider;
    ScreenLoading m_loading;
};
