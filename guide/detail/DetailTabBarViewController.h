#pragma once

#include "helpers/ProviderModel.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/models/ChannelModel.h"
#include "guide/models/LiveProgram.h"
#include "platform/ui/TabBarController.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class ProgramEPG;

// The programme detail's tab container, the centre of the detail's side drawer. It fetches the
// programme record ("pgm_details") at once, decides from it which pages the programme has
// ("资讯", "互动", "微博", "详情", "节目单"), shows one page at a time under its own bottom bar
// and tells the live detail page by the "LDC*" notifications which page is chosen and whether
// its video runs. "节目单" presents the channel's schedule (a detail opened by its programme
// alone, as a push opens it, takes the channel from the record's "channel_array", and offers no
// schedule when the record names none); a programme chosen there is loaded
// into this same container; the live page's full-screen player hides the bottom bar. Writes the detail's context (flags and channel) into the sharing
// helper for every programme. A failed fetch shows "加载超时，请稍后再试！" and "确定" pops
// the detail.
class DetailTabBarViewController final : public TabBarController {
    Q_OBJECT

public:
    static constexpr auto kStartPlayer = "LDCStartPlayerNotification";
    static constexpr auto kPausePlayer = "LDCPausePlayerNotification";
    static constexpr auto kSelectedInfo = "LDCSelectedInfoNotification";
    static constexpr auto kSelectedWeibo = "LDCSelectedWeiboNotification";
    static constexpr auto kNewsTitle = "资讯";
    static constexpr auto kQuizTitle = "互动";
    static constexpr auto kWeiboTitle = "微博";
    static constexpr auto kInfoTitle = "详情";
    static constexpr auto kScheduleTitle = "节目单";
    static constexpr auto kLoadFailed = "加载超时，请稍后再试！";
    static constexpr auto kConfirm = "确定";
    static constexpr auto kLiveDetailNib = "LiveDetailsViewController";

    // The "pgm_details" question for a channel: its programme, else its schedule entry, else
    // its section.
    struct DetailRequest {
        QString type;
        QString rid;
    };
    [[nodiscard]] static DetailRequest requestFor(const ChannelModel& channel);
    // The bar titles a record gives, in bar order.
    [[nodiscard]] static QStringList titlesFor(const QJsonObject& program, bool isNeedEPG);
    // Whether the record carries a live stream for the channel (never for a schedule's detail).
    [[nodiscard]] static bool hasLiveVideo(const QJsonObject& program, quint64 cid, bool isNeedEPG);
    // The news categories of a "newsType" text; nothing for empty or unreadable text.
    [[nodiscard]] static std::optional<QJsonArray> parseCategoriesWithNewsType(const QString& newsType);

    // initWithChannelDatas: copies the channel and sends the request before the view exists.
    explicit DetailTabBarViewController(const ChannelModel& channel, QObject* parent = nullptr);

    void setIsNeedEPG(bool need) { m_isNeedEPG = need; }
    [[nodiscard]] bool isNeedEPG() const { return m_isNeedEPG; }
    void setIsNeedChannel(bool need) { m_isNeedChannel = need; }
    [[nodiscard]] bool isNeedChannel() const { return m_isNeedChannel; }
    void setProvider(const std::optional<ProviderModel>& provider) { m_provider = provider; }

    void requestDetailDatas();
    void reloadSubViews();
    void setupButtomToolView();
    void setupDetailViewControllers();
    void selectedButtomButton(const QString& title);
    void showChannelEPGList();
    void configureChannelEPG(const ProgramEPG& row);
    [[nodiscard]] bool isHaveNews() const;
    [[nodiscard]] std::optional<QJsonArray> newsType() const;
    [[nodiscard]] bool isHaveLiveVideo() const;
    // While a page's player fills the screen the bottom bar is away and the page takes its room.
    void setButtomToolViewHidden(bool hidden);

    [[nodiscard]] const ChannelModel& channelModel() const { return m_channelModel; }
    [[nodiscard]] QJsonObject dictProgram() const { return m_dictProgram; }
    [[nodiscard]] QStringList marrTitles() const { return m_marrTitles; }
    [[nodiscard]] ButtomToolView* buttomToolView() const { return m_buttomToolView; }
    [[nodiscard]] ViewController* liveDetailViewController() const { return m_liveDetailViewController; }
    [[nodiscard]] std::shared_ptr<LiveProgram> livePgm() const { return m_livePgm; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

private:
    void initChannelModel(const ChannelModel& channel);
    // The channel of the schedule: the detail's own, or without one the first one the record
    // names (its name from the record or a stored channel row); the page itself keeps none.
    void adoptRecordsChannel();
    // The name of a stored row of the channel, the current operator's first; empty when none.
    [[nodiscard]] QString storedChannelName(quint64 cid) const;
    // A detail opened without a channel: the side panel's switch takes the record's.
    void handRecordsChannelToSidePanel();
    void showLoadFailure();
    void setTabBarHidden(bool hidden);
    void post(const char* name);

    ChannelModel m_channelModel;
    ChannelModel m_scheduleChannel;
    bool m_isNeedEPG = false;
    bool m_isNeedChannel = false;
    std::optional<ProviderModel> m_provider;
    QJsonObject m_dictProgram;
    QStringList m_marrTitles;
    QHash<QString, int> m_mdicIndex;
    QPointer<ButtomToolView> m_buttomToolView;
    QPointer<ViewController> m_liveDetailViewController;
    std::shared_ptr<LiveProgram> m_livePgm;
    bool m_loading = false;
    bool m_barHidden = false;
};
