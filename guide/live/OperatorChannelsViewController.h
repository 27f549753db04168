#pragma once

#include "helpers/ProviderModel.h"
#include "data/db/Channel.h"
#include "engine/screens/CXModViewController.h"
#include "guide/live/RCWIFITitleView.h"
#include "guide/models/CategoryModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class Button;
class RemoteDevice;

// What the module pages listing the channels of a remote's TV operator by category have in
// common (the live list and the programme grid): the operator read from the remote (asked for
// and its channel table downloaded when missing), the category bar and the channels cached per
// category while on screen (read again each time the page comes back), the 60-s refresh of
// ended programmes while on screen, the connection dot of the title, the switching strip and
// the way home. Subclasses build their pages and fill the lists.
class OperatorChannelsViewController : public CXModViewController {
    Q_OBJECT

public:
    using DevicePtr = std::shared_ptr<RemoteDevice>;

    static constexpr auto kAreaChannelDidUpdate = "AreaChannelDidUpdateNotification";
    static constexpr auto kDeviceDidConnect = "NotificationDeviceDidConnect";
    static constexpr auto kDeviceDidDisconnect = "NotificationConnectDeviceDidDisConnect";
    static constexpr auto kSwitchingFormat = "正在换台：%@ %lu";
    static constexpr auto kLoading = "加载中";
    static constexpr auto kUpdated = "更新完成";
    static constexpr auto kUpdateFailed = "更新失败";
    static constexpr double kRefreshInterval = 60.0;
    static constexpr double kStripShown = 1.0;
    static constexpr double kStripFade = 0.5;
    static constexpr int kCategoryTagBase = 1000;

    ~OperatorChannelsViewController() override;

    // Has the cached lists read again: what was edited elsewhere meanwhile (a channel hidden or
    // shown again, liked, renumbered) shows as the channel table now says. Until a list is read
    // again the old one stays: a layout on an emptied list would lose the place the user
    // scrolled to.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Shows the current category's channels, asking for the operator or its table when missing.
    virtual void loadChannelList() = 0;
    // Selects the category of a bar button (its tag less kCategoryTagBase).
    virtual void selectCagegory(Button* sender) = 0;

    // Reads the operator again and drops every cached list (the operator's table changed).
    void reloadChannelList();
    // Downloads the operator's channel table under a loading message.
    void updateAreaChannelList();
    // Asks for the programmes of the operator's channels that have ended.
    void autoUpdate();
    // Switches the TV to the channel of a row (the sender's tag) and says so in a strip.
    void rcAction(Button* sender);

    [[nodiscard]] qint64 currentCategoryId() const { return m_currentCategoryId; }
    [[nodiscard]] QList<ChannelPtr> currentList() const { return m_channels.value(m_currentCategoryId); }
    [[nodiscard]] QList<qint64> liveUpdatedChannels() const { return m_liveUpdatedChannels; }
    [[nodiscard]] std::optional<ProviderModel> provider();
    [[nodiscard]] ScrollView* categoryView() const { return m_categoryView; }
    [[nodiscard]] Button* categoryButton(qint64 categoryId) const;
    [[nodiscard]] RCWIFITitleView* titleView() const { return m_titleView; }
    [[nodiscard]] View* favoriteIntroView() const { return m_vFavIntro; }
    // Says why the lists are empty while the remote has no operator, with a button to choose one.
    [[nodiscard]] View* noOperatorHint() const { return m_noOperatorHint; }
    [[nodiscard]] bool isRefreshTimerRunning() const;
    // The channel shown in a row of the current list; null when the row is not there (any more).
    [[nodiscard]] ChannelPtr channelAtRow(int row) const;

protected:
    OperatorChannelsViewController(DevicePtr device, const char* categoryKeyFormat, QObject* parent);

    // After the operator's table was downloaded and stored.
    virtual void areaChannelsDidDownload();
    // After the programmes of ended channels came back.
    virtual void channelsInfoDidArrive() = 0;

    // The page's root: the category bar on top and the paged area under it, named for tests.
    [[nodiscard]] ScrollView* makeRootWithCategoryBar(const QString& rootName, const QString& pagesName,
                                                      ScrollViewDelegate* pagesDelegate);
    // A category's button at a place of the bar, wired to selectCagegory.
    Button* addCategoryButton(int index, const CategoryModel& category);
    // Selects the category of the page a paged area shows.
    void followPage(ScrollView* pages);
    [[nodiscard]] int indexOfCategory(qint64 categoryId) const;
    [[nodiscard]] qint64 storedCategoryId() const;
    void saveSelectedCategory();
    void observeAreaChannelUpdates();
    // Asks for the operator once per appearance; until one is chosen the no-operator hint shows.
    void runOperatorFlow();
    void showNoOperatorHint(bool shown);
    void startAutoUpdateTimer();
    void stopAutoUpdateTimer();
    // Queues a channel whose programme has ended for the next refresh.
    void queueForRefresh(qint64 cid);
    [[nodiscard]] View* makeFavoriteIntroView() const;
    // Whether a category's list is to be read from the store: it is empty, or it was cached
    // before the page last came back or was marked stale.
    [[nodiscard]] bool needsReading(qint64 categoryId) const;
    // Caches a category's list as just read.
    void keepList(qint64 categoryId, const QList<ChannelPtr>& list);
    // Has a category's list read again at its next load, showing the old one until then.
    void markStale(qint64 categoryId) { m_freshCategories.remove(categoryId); }
    void showSwitchingStrip(const QString& name, quint64 controlId);
    void openProgrammeDetail(const Channel& channel);
    // Leaves the remote's tab container, or this page when it stands alone.
    void leaveModule();
    [[nodiscard]] qreal screenWidth() const;

    DevicePtr m_device;
    QList<CategoryModel> m_categories;
    qint64 m_currentCategoryId = 0;
    QHash<qint64, QList<ChannelPtr>> m_channels;
    // The categories whose cached list was read during this appearance.
    QSet<qint64> m_freshCategories;
    QPointer<RCWIFITitleView> m_titleView;
    QPointer<ScrollView> m_categoryView;
    QPointer<View> m_vFavIntro;
    QPointer<View> m_noOperatorHint;

private:
    const char* m_categoryKeyFormat;
    std::optional<ProviderModel> m_provider;
    bool m_providerRead = false;
    bool m_choosingOperator = false;
    QList<qint64> m_liveUpdatedChannels;
    std::optional<Scheduler::TaskId> m_autoUpdateTimer;
    QList<NotificationCenter::ObserverId> m_connectionObservers;
};
