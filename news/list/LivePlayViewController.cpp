/*
 * Builds the page: a root view, a grid table below an inline player area, and a play button
 * centred over the player. setupLiveItems sorts the list it is given, plays the newest item and
 * feeds the rest into a two-per-row grid through an ArrayDataSource, which is created on the first
 * reload and refilled after that. A tap on a grid half reaches itemDidClicked through a weak
 * pointer to the page. play() and stop() switch the button against the player's state.
 */
#include "news/list/LivePlayViewController.h"

#include "kit/ArrayDataSource.h"
#include "news/article/GZNewsDetailViewController.h"
#include "news/article/MoviePlayer.h"
#include "news/article/MoviePlayerFactory.h"
#include "news/list/LivePlayCell.h"
#include "news/list/LivePlayItemView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/TableView.h"

#include <QVariant>

#include <algorithm>

namespace {

const QColor kPageBackground(240, 240, 240);

[[nodiscard]] bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is compared case-insensitively; an address also needs a non-empty host and must
    // parse as valid.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

LivePlayViewController::LivePlayViewController(qint64 sectionId, qint64 categoryId, QObject* parent)
    : ViewController(parent)
    , m_sectionId(sectionId)
    , m_categoryId(categoryId)
{
}

LivePlayViewController::~LivePlayViewController()
{
    // The data source is owned by m_dataSource and destroyed after this body, while the table may
    // outlive the page, so the table's pointer to it is cleared first.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
    if (m_player)
        m_player->stop();
}

unsigned LivePlayViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait;
}

QUrl LivePlayViewController::playableUrl(const QString& thumb)
{
    // The tolerant parser escapes spaces, non-ASCII text (as UTF-8) and stray '%', and leaves
    // valid escapes as they are, so an escaped address is never escaped twice.
    const QUrl url(thumb.trimmed(), QUrl::TolerantMode);
    return isWebAddress(url) ? QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode) : QUrl();
}

void LivePlayViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(kPageBackground);
    setView(root);
    buildTable();
    // The player is built after the table so the player view and then the button are added last,
    // and the button sits above the player view.
    buildPlayer();
}

void LivePlayViewController::buildPlayer()
{
    const qreal width = view()->bounds().width();
    auto factory = MoviePlayerFactory::seam().get();
    // With no factory there is no player, but the button is still built; both play() overloads
    // return early without a player.
    m_player = factory ? factory->make() : nullptr;
    if (m_player) {
        // Parented to the page, so the player is destroyed along with the page.
        m_player->setParent(this);
        m_player->setControlStyle(MoviePlayer::ControlStyle::Embedded);
        m_player->setScalingMode(MoviePlayer::ScalingMode::AspectFill);
        View* playerView = m_player->view();
        playerView->setName(QStringLiteral("playerView"));
        playerView->setFrame(QRectF(0, 0, width, kPlayerHeight));
        Layout::setAutoresizingMask(playerView, AutoresizingMask::FlexibleWidth);
        view()->addSubview(playerView);
    }
    // Centred in the player area; on a 320-wide page this gives x = (320 - 50) / 2 = 135 and y =
    // (240 - 50) / 2 = 95.
    m_playButton = new Button(QRectF((width - kPlayButtonSize) / 2, (kPlayerHeight - kPlayButtonSize) / 2,
                                     kPlayButtonSize, kPlayButtonSize));
    m_playButton->setName(QStringLiteral("playButton"));
    m_playButton->setImage(ImageView::imageNamed(QString::fromLatin1(kPlayImage)));
    Layout::setAutoresizingMask(m_playButton, AutoresizingMask::FlexibleLeftMargin | AutoresizingMask::FlexibleRightMargin);
    m_playButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { play(); });
    view()->addSubview(m_playButton);
}

void LivePlayViewController::buildTable()
{
    const QRectF page = view()->bounds();
    // The table fills the page below the 240-high player; qMax clamps its height to 0 on a page
    // shorter than the player.
    m_tableView = new TableView(QRectF(0, kPlayerHeight, page.width(), qMax<qreal>(0, page.height() - kPlayerHeight)));
    m_tableView->setName(QStringLiteral("tableView"));
    m_tableView->setRowHeight(LivePlayCell::kRowHeight);
    m_tableView->setSeparatorHidden(true);
    m_tableView->setBackgroundColor(kPageBackground);
    Layout::setAutoresizingMask(m_tableView, AutoresizingMask::FlexibleSize);
    view()->addSubview(m_tableView);
}

void LivePlayViewController::setupLiveItems(const QList<NewsModel>& items)
{
    QList<NewsModel> sorted = items;
    // Newest first by descending id; the stable sort keeps items with equal ids in the order they
    // were given.
    std::stable_sort(sorted.begin(), sorted.end(), [](const NewsModel& a, const NewsModel& b) { return a.newsId > b.newsId; });
    // Example ids [3, 9, 1, 7]: sorted [9, 7, 3, 1], grid [7, 3, 1], and 9 is played. A single
    // item [5] is both shown in the grid and played.
    m_liveItems = sorted.size() >= 2 ? sorted.mid(1) : sorted;
    reloadGrid();
    // The video itself; a server that names no video but the picture's address (which then
    // is the video) is played from that.
    if (!m_liveItems.isEmpty()) {
        const NewsModel& newest = sorted.first();
        // A mediaPath that is empty or only whitespace falls back to the thumb address.
        play(playableUrl(newest.mediaPath.trimmed().isEmpty() ? newest.thumb : newest.mediaPath));
    }
}

void LivePlayViewController::reloadGrid()
{
    // Called only for its effect before m_tableView is read, because the table is created in
    // loadView.
    view(); // the grid lives in the page's view
    // The QPointer is null once the table has been destroyed.
    if (!m_tableView)
        return;
    QVariantList rows;
    for (const NewsModel& news : std::as_const(m_liveItems))
        rows.append(QVariant::fromValue(news));
    // Only the first reload registers the cell factory and creates the data source; later reloads
    // just replace its rows.
    if (!m_dataSource) {
        const QString identifier = QString::fromLatin1(kCellIdentifier);
        m_tableView->registerCell(identifier, [identifier] { return new LivePlayCell(identifier); });
        // Cells may outlive the page, so their handlers hold a weak pointer and do nothing once
        // the page is gone.
        QPointer<LivePlayViewController> self(this);
        m_dataSource = std::make_unique<ArrayDataSource>(rows, identifier, kItemsPerRow, [self](TableViewCell* cell, const QVariant& item) {
            auto* liveCell = qobject_cast<LivePlayCell*>(cell);
            if (!liveCell)
                return;
            QList<NewsModel> models;
            // Each row item arrives as a list holding that row's entries (up to kItemsPerRow), so
            // an odd count leaves one entry in the last row.
            for (const QVariant& one : item.toList())
                models.append(one.value<NewsModel>());
            liveCell->configureForNewsModels(models);
            // Set on every configure, replacing the reused cell's previous handler.
            liveCell->setItemTapHandler([self](LivePlayItemView* half) {
                if (self)
                    self->itemDidClicked(half->tag());
            });
        });
        m_tableView->setDataSource(m_dataSource.get());
    } else {
        m_dataSource->setItems(rows);
    }
    m_tableView->reloadData();
}

void LivePlayViewController::play()
{
    view();
    // Without a stored address there is nothing to resume, and the button stays visible.
    if (!m_player || !m_playButton || m_player->contentUrl().isEmpty())
        return;
    m_playButton->setHidden(true);
    m_player->play();
}

void LivePlayViewController::play(const QUrl& url)
{
    view();
    if (!m_player || !m_playButton)
        return;
    if (url.isEmpty()) {
        // Nothing playable: the last video stops and the button waits for a new list.
        m_player->stop();
        m_player->setContentUrl(QUrl());
        m_playButton->setHidden(false);
        return;
    }
    m_playButton->setHidden(true);
    m_player->setContentUrl(url);
    m_player->play();
}

void LivePlayViewController::stop()
{
    // A player in full screen is left playing, and the button is left as it is.
    if (!m_player || m_player->isFullscreen())
        return;
    if (m_playButton)
        m_playButton->setHidden(false);
    m_player->stop();
}

void LivePlayViewController::itemDidClicked(int newsId)
{
    // This also ignores a hidden right half, whose tag is cleared to 0.
    if (newsId < 1)
        return;
    // Without a parent page, or a parent that is not on a navigation stack, the tap does nothing.
    NavigationController* navigation = m_parentVC ? m_parentVC->navigationController() : nullptr;
    if (!navigation)
        return;
    navigation->pushViewController(new GZNewsDetailViewController(quint64(newsId)), true);
}
