#pragma once

#include "kit/PageNoticeView.h"
#include "data/records/LiveProgram.h"
#include "news/weibo/WeiBoImagesDelegate.h"
#include "news/weibo/WeiBoTabCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextLayerAnimation.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class ProgramWeiBo;

// The Weibo page of a programme detail: the programme's posts ("pgm_weibo"), fifteen to a page,
// with pull-down refresh and load-more, each row prepared once per post; a thumbnail opens the
// picture viewer over parentVC. Its second mode, switched by the "showWeiboBarrageView"
// notification ({"isBarrage": bool}), lets up to seven posts drift once across the view as
// bullet comments. An answer is shown when it arrives; answers of a page that a refresh made
// obsolete are dropped. A first page that could not be loaded says so with "重新加载"; an empty
// list says it has no posts and offers no load-more.
class ProgramWeiboViewController final : public ViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public WeiBoImagesDelegate {
    Q_OBJECT

public:
    using WeiboList = LiveProgram::WeiboList;

    static constexpr quint64 kPageSize = 15;
    static constexpr int kMaxBarrageLines = 7;
    static constexpr qreal kBarrageTop = 10;
    static constexpr qreal kBarrageLineHeight = 40;
    static constexpr qreal kBarrageFontSize = 20;
    static constexpr double kBarrageBaseDuration = 10.0;
    // The refresh header stays at least this long, so a quick answer does not flicker.
    static constexpr double kRefreshMinimum = 2.0;
    static constexpr auto kBarrageNotification = "showWeiboBarrageView";
    static constexpr auto kBarrageKey = "isBarrage";
    static constexpr auto kNoDatas = "暂无相关微博";
    static constexpr auto kLoadFailed = "加载失败";
    static constexpr auto kRetry = "重新加载";
    static constexpr auto kBarrageFontFamily = "Helvetica-Bold";

    // initWithPid: the detail page passes 0 and sets the programme later.
    explicit ProgramWeiboViewController(quint64 pid = 0, QObject* parent = nullptr);
    ~ProgramWeiboViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    [[nodiscard]] quint64 pid() const { return m_pid; }
    void setPid(quint64 pid) { m_pid = pid; }
    void setParentVC(ViewController* parent) { m_parentVC = parent; }
    [[nodiscard]] ViewController* parentVC() const { return m_parentVC; }
    // Shares the programme's own list, which this page then fills; the table is not reloaded.
    void setMarrWeiboLists(std::shared_ptr<WeiboList> list);
    [[nodiscard]] std::shared_ptr<WeiboList> marrWeiboLists();

    // Starts the pull-down refresh (page 1).
    void refreshingTabView();
    // Shows the posts in hand: cells for those without, page 1.
    void reloadPgmWeiboLists();
    // Empties the posts and the rows and stops the bullet comments (the detail closes).
    void removeWeibosInfos();
    // true: bullet comments over the hidden table; false: the table again, from page 1.
    void switchWeiboListsOrAnimationBarrage(bool isBarrage);

    void showWeiboImagesForRow(quint64 row) override;

    // How long a bullet comment w wide takes to cross a view W wide.
    [[nodiscard]] static double calcDuration(qreal w, qreal viewWidth);
    // A post's text as a bullet comment: without "<T>" parts, markup (a link's words stay),
    // topics ("#...#"), full-width parentheses and brackets, and everything from an "http:"
    // link on.
    [[nodiscard]] static QString clearTopicString(const QString& text);

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    [[nodiscard]] TableView* pgmWeiboTabView() const { return m_table; }
    [[nodiscard]] Label* lblNoDatas() const { return m_noDatas; }
    // Says the first page could not be loaded; hidden otherwise.
    [[nodiscard]] PageNoticeView* failureNotice() const { return m_failureNotice; }
    [[nodiscard]] RefreshHeader* refreshHeader() const { return m_header; }
    [[nodiscard]] LoadMoreFooter* loadMoreFooter() const { return m_footer; }
    [[nodiscard]] quint64 indexPage() const { return m_indexPage; }
    [[nodiscard]] int cellCount() const { return int(m_cells.size()); }
    [[nodiscard]] WeiBoTabCell* cellAt(int row) const;
    // The bullet comments now running.
    [[nodiscard]] QList<Label*> subTitles() const;
    [[nodiscard]] QList<TextLayerAnimation*> barrageAnimations() const;

private:
    void loadFirstPage();
    void loadNextPage();
    void requestProgramWeiboList(quint64 page, std::function<void()> applied);
    void applyFirstPage();
    void applyNextPage();
    void prepareCells(bool fromStart);
    WeiBoTabCell* createCell(int index);
    void addAnimationForWeibos();
    void removeAllAnimation();
    void layoutPage();

    quint64 m_pid = 0;
    quint64 m_indexPage = 1;
    std::shared_ptr<WeiboList> m_list;
    QList<QPointer<WeiBoTabCell>> m_cells;
    QList<QPointer<TextLayerAnimation>> m_barrage;
    QPointer<ViewController> m_parentVC;
    QPointer<TableView> m_table;
    QPointer<Label> m_noDatas;
    QPointer<PageNoticeView> m_failureNotice;
    // The last answer was no list of posts.
    bool m_lastFailed = false;
    QPointer<RefreshHeader> m_header;
    QPointer<LoadMoreFooter> m_footer;
    // A refresh makes the answers of the pages before it obsolete.
    int m_generation = 0;
    double m_refreshStarted = 0;
};
