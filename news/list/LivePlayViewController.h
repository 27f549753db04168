#pragma once

#include "data/records/NewsModel.h"
#include "news/article/MoviePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class ArrayDataSource;
class LivePlayItemView;


// The page of a news-video category inside the news list: an inline player on top playing the
// newest item, and a two-column grid of the items below it; a tap on an item opens its article
// on the news list's navigation stack. The news list loads the category and hands the list
// over; this page asks the server for nothing. It is created once per news list and shared by
// every news-video category. The player keeps playing off screen until the list calls stop().
class LivePlayViewController final : public ViewController {
    Q_OBJECT

public:
    static constexpr qreal kPlayerHeight = 240;
    static constexpr qreal kPlayButtonSize = 50;
    static constexpr auto kPlayImage = "btnPlay";
    static constexpr auto kCellIdentifier = "LivePlayTableViewCellIdentifier";
    static constexpr unsigned kItemsPerRow = 2;

    // `sectionId`: the programme; `categoryId`: the news-video category.
    LivePlayViewController(qint64 sectionId, qint64 categoryId, QObject* parent = nullptr);
    ~LivePlayViewController() override;

    void loadView() override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return false; }

    // The news list places the page's view itself.
    void setupFrame() {}
    // Shows the category's list (never empty): the newest is played, the others fill the grid
    // (a single item is both played and shown).
    void setupLiveItems(const QList<NewsModel>& items);
    // Plays the current address again; the play button calls it.
    void play();
    // Plays `url` from its start.
    void play(const QUrl& url);
    // Stops playback and shows the play button, unless the player is in full screen.
    void stop();
    // A tap on a grid half whose tag holds this news id; ids below 1 open nothing.
    void itemDidClicked(int newsId);

    // The address a `thumb` is played from: unsafe characters and non-ASCII text are
    // percent-escaped as UTF-8, escapes already present are kept. Empty for anything that is
    // not a web address.
    [[nodiscard]] static QUrl playableUrl(const QString& thumb);

    void setParentVC(ViewController* parent) { m_parentVC = parent; }
    [[nodiscard]] ViewController* parentVC() const { return m_parentVC; }
    [[nodiscard]] qint64 sectionId() const { return m_sectionId; }
    [[nodiscard]] qint64 categoryId() const { return m_categoryId; }
    [[nodiscard]] const QList<NewsModel>& liveItems() const { return m_liveItems; }
    [[nodiscard]] MoviePlayer* player() const { return m_player; }
    [[nodiscard]] Button* playButton() const { return m_playButton; }
    [[nodiscard]] TableView* tableView() const { return m_tableView; }

private:
    void buildPlayer();
    void buildTable();
    void reloadGrid();

    QPointer<ViewController> m_parentVC;
    qint64 m_sectionId = 0;
    qint64 m_categoryId = 0;
    QList<NewsModel> m_liveItems;
    QPointer<MoviePlayer> m_player;
    // The page's views may go before the page does (the news list's view tree is torn down first).
    QPointer<Button> m_playButton;
    QPointer<TableView> m_tableView;
    std::unique_ptr<ArrayDataSource> m_dataSource;
};
