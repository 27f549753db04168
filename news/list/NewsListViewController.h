#pragma once

#include "kit/BaseViewController.h"
#include "kit/NavigationBarHider.h"
#include "kit/ScreenLoading.h"
#include "data/records/NewsCategory.h"
#include "data/records/NewsModel.h"
#include "news/list/LivePlayViewController.h"
#include "news/list/NewsListPaging.h"
#include "platform/ui/TableView.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class ArrayDataSource;
class Button;
class HotsHeaderView;
class LoadMoreFooter;
class OrderViewController;
class PageNoticeView;
class RefreshHeader;
class ScrollView;
class View;

// The "资讯" page of a programme's detail: a bar of the programme's news categories over one
// page per category, side by side. A news category's page is a table whose header turns through
// the first five items and whose rows are the others; pulling it down reloads page 1, reaching
// its end loads the next page. The news-video categories share one page, which a pull or choosing
// the category again loads anew. A failed load says "加载失败" and is asked for again the next
// time; a news category left with nothing says so in its page, with "重新加载", and an empty
// page offers no load-more. A tap on a picture or a row opens the topic, the gallery or the
// article. The screen starts on the second category; with one category it waits for a tap. The
// button beside the bar's right end slides the subscription editor down over the screen. The
// page has its own top bar (title and back), as the detail's other pages do.
class NewsListViewController final : public BaseViewController, private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr qreal kBarHeight = 36;
    static constexpr qreal kBarFontSize = 16;
    static constexpr int kBarColumns = 6;
    static constexpr qreal kBottomBarHeight = 47;
    static constexpr int kTableTagBase = 100;
    static constexpr qreal kHeaderHeight = 180;
    static constexpr int kCarouselCount = 5;
    static constexpr auto kCellIdentifier = "NewsListTableViewCellIdentifier";
    static constexpr auto kCateConfigImage = "btn_cate_config";
    static constexpr double kEditorSlideDuration = 0.5;
    // The categories the editor keeps in front.
    static constexpr int kFixedCategories = 2;

    // Where an item opens.
    enum class Route { Topic, Gallery, Article };

    // `categories`: dictionaries with "id", "name" and "disp", in the bar's order.
    NewsListViewController(const QJsonArray& categories, quint64 pid, QObject* parent = nullptr);
    ~NewsListViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Leaves the programme detail (the stack around the detail's tabs, else this page's own).
    void back();

    [[nodiscard]] static Route routeFor(const NewsModel& news);
    // The rows below the carousel: the list without its first five, none below six items.
    [[nodiscard]] static QList<NewsModel> rowsOf(const QList<NewsModel>& list);

    // Selects the category of the button with this tag (index + 1), as a tap on it would.
    void selectCategoryWithTag(int tag);
    // Pull-to-refresh and load-more of the current category.
    void refreshCurrent();
    void loadMoreCurrent();
    // Opens an item of the current list.
    void openNews(const NewsModel& news);
    // Slides the subscription editor down over the screen (with at least one category).
    void openCateConfigView();

    [[nodiscard]] quint64 pid() const { return m_pid; }
    [[nodiscard]] const QList<NewsCategory>& categories() const { return m_categories; }
    [[nodiscard]] qint64 currentCategory() const { return m_currentCategory; }
    [[nodiscard]] const NewsListPaging& paging() const { return m_paging; }
    [[nodiscard]] Button* buttonWithTag(int tag) const;
    [[nodiscard]] TableView* tableAt(int index) const;
    [[nodiscard]] HotsHeaderView* headerAt(int index) const;
    [[nodiscard]] RefreshHeader* refreshHeaderAt(int index) const;
    [[nodiscard]] LoadMoreFooter* footerAt(int index) const;
    // The notice of a news category's page that could not be loaded; null or hidden otherwise.
    [[nodiscard]] PageNoticeView* noticeAt(int index) const;
    [[nodiscard]] ScrollView* cateScrollView() const { return m_cateScrollView; }
    [[nodiscard]] ScrollView* mainContentView() const { return m_mainContentView; }
    [[nodiscard]] Button* cateConfigButton() const { return m_cateConfigButton; }
    // The open subscription editor, or null.
    [[nodiscard]] OrderViewController* orderViewController() const;
    // The page every news-video category shares; null until the first one is built.
    [[nodiscard]] LivePlayViewController* livePlayController() const { return m_livePlay; }

private:
    struct Page {
        QPointer<TableView> table;
        QPointer<HotsHeaderView> header;
        QPointer<RefreshHeader> refresh;
        QPointer<LoadMoreFooter> footer;
        QPointer<PageNoticeView> notice;
    };

    void buildCategoryBar();
    void buildPages();
    [[nodiscard]] HotsHeaderView* makeHeader();
    void request(qint64 category, int page);
    void showCurrent();
    void showFailureNotice(int index, bool shown);
    void fillHeader(HotsHeaderView* header, const QList<NewsModel>& list);
    void openCarouselPage();
    [[nodiscard]] int indexOf(qint64 category) const;
    void stopLivePlay();

    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    QList<NewsCategory> m_categories;
    quint64 m_pid = 0;
    qint64 m_currentCategory = 0;
    NewsListPaging m_paging;
    // The categories whose last answer was a failure.
    QSet<qint64> m_failed;
    QHash<qint64, std::shared_ptr<ArrayDataSource>> m_sources;
    QList<Page> m_pages;
    QPointer<Button> m_selectedButton;
    QPointer<LivePlayViewController> m_livePlay;
    QPointer<RefreshHeader> m_videoRefresh;
    // Where each news-video category's page lies in the content area, by index.
    QHash<int, QRectF> m_videoPages;
    ScrollView* m_cateScrollView = nullptr;
    ScrollView* m_mainContentView = nullptr;
    Button* m_cateConfigButton = nullptr;
    QPointer<OrderViewController> m_orderViewController;
    bool m_swiping = false;
    NavigationBarHider m_barHider;
    ScreenLoading m_loading;
};
