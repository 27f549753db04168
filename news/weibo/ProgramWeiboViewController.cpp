/*
 * Shows a programme's Weibo posts as a paged table with pull-to-refresh and load-more. It can also
 * switch, on a notification, to a barrage of post texts sliding across the page. Requests go
 * through RequestHelper with a generation number, so an answer that arrives after a newer refresh
 * is dropped. m_cells holds one cell per post, in the list's order, and prepareCells keeps the two
 * the same length. The barrage makes one Label and one TextLayerAnimation per line and keeps the
 * animations in m_barrage until they finish or removeAllAnimation stops them.
 */
#include "news/weibo/ProgramWeiboViewController.h"

#include "data/RequestHelper.h"
#include "news/weibo/MediaImagesViewController.h"
#include "news/weibo/ProgramWeiBo.h"
#include "news/weibo/WeiBoTabCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TextLayerAnimation.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr qreal kNoDatasHeight = 40;
const QColor kPageBackground(242, 242, 242);
const QColor kNoDatasColor(100, 100, 100);

// The root view: the table and the label follow its size.
class WeiboPageView final : public View {
public:
    // The callback runs on every layout pass, so the label and the notice follow the root's size.
    explicit WeiboPageView(std::function<void()> layout)
        : m_layout(std::move(layout))
    {
    }
    void layoutSubviews() override
    {
        if (m_layout)
            m_layout();
    }

private:
    std::function<void()> m_layout;
};

QFont barrageFont()
{
    // Every barrage line measures and draws with this same bold font, so measured widths match
    // what is drawn.
    QFont font = fontWithName(QString::fromLatin1(ProgramWeiboViewController::kBarrageFontFamily),
                              ProgramWeiboViewController::kBarrageFontSize);
    font.setBold(true);
    return font;
}

} // namespace

ProgramWeiboViewController::ProgramWeiboViewController(quint64 pid, QObject* parent)
    : ViewController(parent)
    , m_pid(pid)
{
}

ProgramWeiboViewController::~ProgramWeiboViewController()
{
    // Stops the barrage and unregisters the observer before the cells are deleted, so no callback
    // reaches a half-destroyed controller.
    removeAllAnimation();
    NotificationCenter::defaultCenter().removeObserver(this);
    for (const auto& cell : std::as_const(m_cells))
        delete cell.data();
}

void ProgramWeiboViewController::loadView()
{
    // layoutPage runs from the root's layout passes.
    auto* root = new WeiboPageView([this] { layoutPage(); });
    root->setName(QStringLiteral("ProgramWeiboViewController"));
    root->setBackgroundColor(kPageBackground);
    root->setClipsToBounds(true);
    setView(root);
    m_table = new TableView();
    m_table->setName(QStringLiteral("pgmWeiboTabView"));
    m_table->setBackgroundColor(Qt::white);
    m_table->setAlwaysBounceVertical(true);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    root->addSubview(m_table);
    // The table follows the root through its pinned edges. The no-data label and the failure
    // notice are framed by layoutPage.
    Layout::pinEdges(m_table);
    m_noDatas = new Label();
    m_noDatas->setName(QStringLiteral("lblNoDatas"));
    m_noDatas->setText(QString::fromUtf8(kNoDatas));
    m_noDatas->setTextColor(kNoDatasColor);
    m_noDatas->setFont(systemFont(15));
    m_noDatas->setTextAlignment(Qt::AlignCenter);
    root->addSubview(m_noDatas);
    QPointer<ProgramWeiboViewController> self(this);
    // Retry starts the header's refresh, which in turn runs loadFirstPage.
    m_failureNotice = new PageNoticeView(QRectF(), QString::fromUtf8(kLoadFailed), QString::fromUtf8(kRetry), [self] {
        if (self)
            self->refreshingTabView();
    });
    m_failureNotice->setName(QStringLiteral("weiboFailureNotice"));
    m_failureNotice->setHidden(true);
    root->addSubview(m_failureNotice);
}

void ProgramWeiboViewController::viewDidLoad()
{
    QPointer<ProgramWeiboViewController> self(this);
    // A true value under kBarrageKey turns on barrage mode; false or a missing value goes back to
    // the table.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kBarrageNotification),
                                                    [self](const Notification& note) {
                                                        if (self)
                                                            self->switchWeiboListsOrAnimationBarrage(
                                                                note.userInfo.value(QString::fromLatin1(kBarrageKey)).toBool());
                                                    });
    // The detail page shows it when the Weibo tab is chosen.
    view()->setHidden(true);
    m_noDatas->setHidden(true);
    m_indexPage = 1;
    // Pulling the header loads page 1. Reaching the footer loads the page after m_indexPage.
    m_header = new RefreshHeader(m_table, [this] { loadFirstPage(); });
    m_footer = new LoadMoreFooter(m_table, [this] { loadNextPage(); });
    // Nothing to load more of before a first page has come.
    m_footer->setFooterHidden(true);
    layoutPage();
}

void ProgramWeiboViewController::layoutPage()
{
    // Called from the root's layout before viewDidLoad too. Without the table, nothing has been
    // built yet.
    if (!m_table)
        return;
    const QRectF bounds = view()->bounds();
    m_noDatas->setFrame(QRectF(0, (bounds.height() - kNoDatasHeight) / 2, bounds.width(), kNoDatasHeight));
    m_failureNotice->setFrame(QRectF(0, (bounds.height() - PageNoticeView::kHeight) / 2, bounds.width(), PageNoticeView::kHeight));
}

void ProgramWeiboViewController::setMarrWeiboLists(std::shared_ptr<WeiboList> list)
{
    // A null list becomes an empty one, so marrWeiboLists never hands out null.
    m_list = list ? std::move(list) : std::make_shared<WeiboList>();
}

std::shared_ptr<ProgramWeiboViewController::WeiboList> ProgramWeiboViewController::marrWeiboLists()
{
    if (!m_list)
        m_list = std::make_shared<WeiboList>();
    return m_list;
}

WeiBoTabCell* ProgramWeiboViewController::cellAt(int row) const
{
    return row >= 0 && row < m_cells.size() ? m_cells.at(row).data() : nullptr;
}

QList<Label*> ProgramWeiboViewController::subTitles() const
{
    QList<Label*> layers;
    for (const auto& animation : m_barrage) {
        // Every animation here was given a Label in addAnimationForWeibos, which is what makes the
        // cast hold.
        if (animation && animation->layer())
            layers.append(static_cast<Label*>(animation->layer()));
    }
    return layers;
}

QList<TextLayerAnimation*> ProgramWeiboViewController::barrageAnimations() const
{
    QList<TextLayerAnimation*> running;
    for (const auto& animation : m_barrage) {
        if (animation)
            running.append(animation);
    }
    return running;
}

void ProgramWeiboViewController::refreshingTabView()
{
    // Loads the view first, so m_header exists when the refresh starts.
    view();
    m_header->beginRefreshing();
}

void ProgramWeiboViewController::loadFirstPage()
{
    m_noDatas->setHidden(true);
    m_failureNotice->setHidden(true);
    marrWeiboLists()->clear();
    m_indexPage = 1;
    // Raising the generation makes any earlier request's answer be ignored.
    ++m_generation;
    // Remembered so applyFirstPage can keep the header visible for at least kRefreshMinimum.
    m_refreshStarted = Scheduler::instance().now();
    // A load-more still under way belongs to the list just emptied.
    m_footer->endRefreshing();
    requestProgramWeiboList(1, [this] { applyFirstPage(); });
}

void ProgramWeiboViewController::loadNextPage()
{
    // A load-more during a refresh ends at once, because page 1 will replace the list.
    if (m_header->isRefreshing()) {
        m_footer->endRefreshing();
        return;
    }
    requestProgramWeiboList(m_indexPage + 1, [this] { applyNextPage(); });
}

void ProgramWeiboViewController::requestProgramWeiboList(quint64 page, std::function<void()> applied)
{
    m_noDatas->setHidden(true);
    // The page is recorded before the answer comes. A failed page 2 or later steps it back: a
    // failed page 3 leaves 2, so the next load-more asks for 3 again. A failed page 1 stays at 1.
    m_indexPage = page;
    const int generation = m_generation;
    QPointer<ProgramWeiboViewController> self(this);
    RequestHelper::shareRequestHelper().requestProgramWeibosForPage(
        page, m_pid, [self, generation, applied](const RequestAnswer& answer) {
            if (!self || generation != self->m_generation)
                return;
            // Any answer that is not a dictionary counts as a failure, which applyFirstPage turns
            // into the retry notice.
            self->m_lastFailed = !answer.isDictionary();
            if (answer.isDictionary()) {
                // A missing or non-array "weibo_list" gives an empty array, so nothing is
                // appended.
                const QJsonArray posts = answer.dictionary().value(QLatin1String("weibo_list")).toArray();
                for (const QJsonValue& post : posts) {
                    auto weibo = std::make_shared<ProgramWeiBo>();
                    weibo->parseWeiboForWeiboInfos(post.toObject());
                    self->marrWeiboLists()->append(weibo);
                }
            } else if (self->m_indexPage >= 2) {
                // The next load-more asks for the same page again.
                self->m_indexPage -= 1;
            }
            applied();
        });
}

void ProgramWeiboViewController::applyFirstPage()
{
    // Passing true replaces every cell, because the list now holds only page 1.
    prepareCells(true);
    m_table->reloadData();
    const double shown = Scheduler::instance().now() - m_refreshStarted;
    QPointer<RefreshHeader> header = m_header;
    // If the answer came early, the header ends after the rest of kRefreshMinimum. The guarded
    // pointer covers a header that is gone by then.
    if (shown >= kRefreshMinimum) {
        m_header->endRefreshing();
    } else {
        Scheduler::instance().after(kRefreshMinimum - shown, [header] {
            if (header)
                header->endRefreshing();
        });
    }
    // A fresh first page may have more pages after it again; an empty one has nothing to add to.
    const bool empty = marrWeiboLists()->isEmpty();
    m_footer->resetNoMoreData();
    m_footer->setFooterHidden(empty);
    // There are three outcomes. Empty and failed shows the retry notice. Empty but answered shows
    // the no-data label. A non-empty list shows neither.
    m_failureNotice->setHidden(!(empty && m_lastFailed));
    m_noDatas->setHidden(!empty || m_lastFailed);
    if (!m_failureNotice->isHidden())
        view()->bringSubviewToFront(m_failureNotice);
}

void ProgramWeiboViewController::applyNextPage()
{
    prepareCells(false);
    m_table->reloadData();
    m_footer->endRefreshing();
    const qsizetype count = marrWeiboLists()->size();
    // When the list holds exactly one page after a load-more, the table scrolls back to the first
    // row.
    if (count == qsizetype(kPageSize) && m_table->numberOfRows(0) > 0)
        m_table->scrollToRow(IndexPath{0, 0}, true);
    m_footer->setFooterHidden(false);
    // After page 3, fewer than three full pages of posts means a page came back short, so the
    // footer hides for lack of more.
    if (quint64(count) < m_indexPage * kPageSize)
        m_footer->setFooterHidden(true);
}

void ProgramWeiboViewController::reloadPgmWeiboLists()
{
    view();
    m_noDatas->setHidden(true);
    // Cells are built for a list set from outside; rows that already have cells keep them. The
    // page goes back to 1, so the next load-more asks for page 2.
    prepareCells(false);
    m_table->reloadData();
    m_indexPage = 1;
}

void ProgramWeiboViewController::prepareCells(bool fromStart)
{
    QList<QPointer<WeiBoTabCell>> old;
    // Starting over moves every cell into old, so each post gets a fresh cell.
    if (fromStart)
        old = std::exchange(m_cells, {});
    const qsizetype count = marrWeiboLists()->size();
    // A shorter list (emptied elsewhere) drops the rows past its end.
    while (m_cells.size() > count)
        old.append(m_cells.takeLast());
    // Only posts past the existing cells get new cells, built from their post at creation.
    for (qsizetype i = m_cells.size(); i < count; ++i)
        m_cells.append(createCell(int(i)));
    // Rows still on screen are handed back by the next reload; delete the old cells after it.
    for (const auto& cell : std::as_const(old)) {
        if (cell) {
            // The cells are hidden at once, but deleted only after the table has let go of them.
            cell->setHidden(true);
            cell->deleteLater();
        }
    }
}

WeiBoTabCell* ProgramWeiboViewController::createCell(int index)
{
    // Every row has its own cell: a cell handed out again would show two posts at once.
    auto* cell = new WeiBoTabCell();
    cell->setKeptByDataSource(true);
    cell->setRow(quint64(index));
    cell->setDelegate(this);
    cell->reloadWeiboInfosView(*marrWeiboLists()->at(index));
    return cell;
}

void ProgramWeiboViewController::removeWeibosInfos()
{
    // Empties the list, drops its cells, redraws the table if it exists, and stops any barrage.
    if (!marrWeiboLists()->isEmpty())
        marrWeiboLists()->clear();
    if (!m_cells.isEmpty())
        prepareCells(true);
    if (m_table)
        m_table->reloadData();
    removeAllAnimation();
}

int ProgramWeiboViewController::numberOfRows(TableView*, int)
{
    return int(m_cells.size());
}

TableViewCell* ProgramWeiboViewController::cellForRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_cells.size())
        return nullptr;
    // A row whose cell was deleted elsewhere gets a new one, as long as its post still exists.
    if (!m_cells.at(indexPath.row) && indexPath.row < marrWeiboLists()->size())
        m_cells[indexPath.row] = createCell(indexPath.row);
    return m_cells.at(indexPath.row);
}

std::optional<qreal> ProgramWeiboViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    const WeiBoTabCell* cell = cellAt(indexPath.row);
    // A row without a cell gives no height.
    return cell ? std::optional<qreal>(cell->height()) : std::nullopt;
}

void ProgramWeiboViewController::showWeiboImagesForRow(quint64 row)
{
    // During a refresh the list is already empty while the old rows still show.
    if (row >= quint64(marrWeiboLists()->size()))
        return;
    const ProgramWeiBo& weibo = *marrWeiboLists()->at(qsizetype(row));
    // The full picture is preferred, with the thumbnail as fallback. The text is a comma list: "
    // a.jpg, ,b.jpg" yields ["a.jpg", "b.jpg"], and the viewer shows only "a.jpg".
    const QString pictures = weibo.original_pic.isEmpty() ? weibo.thumbnail_pic : weibo.original_pic;
    QStringList urls;
    for (const QString& url : pictures.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!url.trimmed().isEmpty())
            urls.append(url.trimmed());
    }
    if (urls.isEmpty())
        return;
    // The viewer is presented from the parent controller when there is one, else from this
    // controller.
    ViewController* from = m_parentVC ? m_parentVC.data() : this;
    auto* viewer = new MediaImagesViewController();
    QPointer<MediaImagesViewController> shown(viewer);
    const QString first = urls.first();
    // The address is set once presentation completes, and only if the viewer still exists.
    from->presentViewController(viewer, true, [shown, first] {
        if (shown)
            shown->setImagesUrl(first);
    });
}

double ProgramWeiboViewController::calcDuration(qreal w, qreal viewWidth)
{
    // A text no wider than the view, or of zero width, takes the base duration.
    if (w <= viewWidth || w <= 0)
        return kBarrageBaseDuration;
    // w / base is the speed, and the extra width beyond the view adds time at that speed. For w =
    // 640 and viewWidth = 320, the result is base + 320 / (640 / base) = 1.5 × base.
    return kBarrageBaseDuration + (w - viewWidth) / (w / kBarrageBaseDuration);
}

QString ProgramWeiboViewController::clearTopicString(const QString& text)
{
    static const QRegularExpression quoted(QStringLiteral("<T>.+?</T>"), QRegularExpression::CaseInsensitiveOption);
    // A tag, or what is left of one cut off at the end: the words a link wraps stay, as the
    // list shows them.
    static const QRegularExpression markup(QStringLiteral("<[^<>]*(>|$)"));
    static const QRegularExpression topics(QStringLiteral("(\uFF08.+?\uFF09)|(#.+?#){1}|\u3010.+?\u3011|http:.*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString cleared = text;
    // The steps run in order. <T>…</T> spans go with their content. Other tags go but their words
    // stay, including a tag cut off at the end. Then bracketed asides, #…# topics and everything
    // from "http:" to the end are removed. "Hi <a href=x>link</a> #tag# now" becomes "Hi link
    // now".
    return cleared.remove(quoted).remove(markup).remove(topics);
}

void ProgramWeiboViewController::switchWeiboListsOrAnimationBarrage(bool isBarrage)
{
    view();
    if (isBarrage) {
        // Turning the barrage on hides the table and restarts the animations from the current
        // list. Turning it off stops them and rebuilds the table's cells.
        m_table->setHidden(true);
        removeAllAnimation();
        addAnimationForWeibos();
    } else {
        removeAllAnimation();
        m_table->setHidden(false);
        reloadPgmWeiboLists();
    }
}

void ProgramWeiboViewController::addAnimationForWeibos()
{
    const qreal viewWidth = view()->bounds().width();
    const QFont font = barrageFont();
    const QFontMetricsF metrics(font);
    const auto list = marrWeiboLists();
    // One line per post, for at most kMaxBarrageLines posts from the head of the list.
    const int lines = int(std::min<qsizetype>(list->size(), kMaxBarrageLines));
    for (int i = 0; i < lines; ++i) {
        const QString text = clearTopicString(list->at(i)->topic_text);
        const qreal w = metrics.horizontalAdvance(text);
        // Each label starts just left of the view, at x = −w, on its own line kBarrageLineHeight
        // below the previous one.
        auto* layer = new Label(QRectF(-w, kBarrageTop + kBarrageLineHeight * i, w, kBarrageLineHeight));
        layer->setName(QStringLiteral("barrage%1").arg(i));
        layer->setFont(font);
        layer->setText(text);
        layer->setTextAlignment(Qt::AlignCenter);
        layer->setTextColor(Qt::black);
        view()->addSubview(layer);
        QPointer<ProgramWeiboViewController> self(this);
        QPointer<Label> guard(layer);
        // The two positions given are half the text's width past the view's right edge and past
        // its left edge.
        auto* animation = new TextLayerAnimation(
            layer, qreal(float(viewWidth + w / 2)), qreal(float(-w / 2)), calcDuration(w, viewWidth),
            [self, guard](bool) {
                // When a line finishes, its label is hidden, removed and deleted. Then every
                // animation no longer running, this one included, is deleted and dropped from
                // m_barrage.
                if (guard) {
                    guard->setHidden(true);
                    guard->removeFromSuperview();
                    guard->deleteLater();
                }
                if (!self)
                    return;
                for (const auto& done : std::as_const(self->m_barrage)) {
                    if (done && !done->isRunning())
                        done->deleteLater();
                }
                self->m_barrage.removeIf([](const QPointer<TextLayerAnimation>& a) { return !a || !a->isRunning(); });
            },
            this);
        m_barrage.append(animation);
        animation->start();
    }
}

void ProgramWeiboViewController::removeAllAnimation()
{
    // m_barrage is emptied before any animation is stopped, so a completion that runs from a stop
    // finds nothing left to remove.
    const auto running = m_barrage;
    m_barrage.clear();
    for (const auto& animation : running) {
        if (animation) {
            animation->stop();
            animation->deleteLater();
        }
    }
}
