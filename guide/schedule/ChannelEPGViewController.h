#pragma once

#include "kit/PageNoticeView.h"
#include "kit/ScreenLoading.h"
#include "guide/models/ChannelModel.h"
#include "guide/models/LiveProgram.h"
#include "guide/schedule/ChannelEPG.h"
#include "guide/schedule/ProgramEPG.h"
#include "guide/schedule/WeekDayView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class Button;
class EpgTabCell;

class ChannelEPGViewDelegate {
public:
    virtual ~ChannelEPGViewDelegate() = default;
    virtual void showPgmDetailForEpg(const ProgramEPG& row) = 0;
};

// The working part of a channel's schedule: the strip of the current week's days and the
// programmes of the chosen day ("epg_list"), with aired and on-air marks and a reserve button
// on programmes that start more than five minutes from now. Reserving and cancelling go through
// DetailsSetting; a tapped row goes to the delegate. A day that could not be loaded says so with
// "重新加载", an empty one says it has no programmes: neither shows a row that would open a
// programme. Hosted by ChannelEPGForIphoneViewController.
class ChannelEPGViewController final : public ViewController,
                                 public WeekDayDelegate,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCellIdentifier = "epgListCell";
    static constexpr auto kLoading = "正在加载";
    static constexpr auto kReserved = "节目预约成功，将在开播前5分钟提醒您!";
    static constexpr auto kReserveFailed = "节目预约失败，请稍后再试";
    static constexpr auto kCancelled = "节目预约取消成功";
    static constexpr auto kCancelFailed = "节目预约取消失败";
    static constexpr auto kAired = "已播出";
    static constexpr auto kOnAir = "正在播出";
    static constexpr auto kLoadFailed = "加载失败";
    static constexpr auto kRetry = "重新加载";
    static constexpr auto kEmptyDay = "暂无节目";
    static constexpr qreal kRowHeight = 50;
    static constexpr qreal kStripHeight = 40;

    ChannelEPGViewController(const ChannelEPG& epg, const ChannelModel& channel,
                             std::shared_ptr<LiveProgram> program, int type, QObject* parent = nullptr);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void requestChannelEPGList();
    // Marks every shown row's reserve button as the store says (a detail opened from a row may
    // have reserved or cancelled its showing meanwhile).
    void showStoredReservations();
    void chooseOneWeekDayWithIndex(int index) override;
    void orderLiveProgram(Button* sender);
    // True when the start has passed; a start that does not parse has not.
    [[nodiscard]] static bool isPlayed(const QString& time);

    void setDelegate(ChannelEPGViewDelegate* delegate) { m_delegate = delegate; }

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    [[nodiscard]] const ChannelEPG& channelEpg() const { return m_epg; }
    [[nodiscard]] const QList<ProgramEPG>& marrEpgList() const { return m_list; }
    [[nodiscard]] int selectedDay() const { return m_selectedDay; }
    [[nodiscard]] TableView* channelEpgTabView() const { return m_table; }
    [[nodiscard]] QList<WeekDayView*> arrWeekDayViews() const;
    // What the table says in place of the rows; null or hidden while there are rows.
    [[nodiscard]] PageNoticeView* noticeView() const { return m_notice; }

private:
    void setupWeekDaysView();
    void showList(const QList<ProgramEPG>& rows, bool scroll);
    enum class Notice { None, Failed, EmptyDay };
    void showNotice(Notice notice);
    void configureCell(EpgTabCell* cell, int row);

    ChannelEPG m_epg;
    ChannelModel m_channel;
    std::shared_ptr<LiveProgram> m_program;
    int m_type = 0;
    int m_selectedDay = 0;
    ChannelEPGViewDelegate* m_delegate = nullptr;
    QList<ProgramEPG> m_list;
    QPointer<View> m_weekdayView;
    QPointer<TableView> m_table;
    QList<QPointer<WeekDayView>> m_days;
    QPointer<PageNoticeView> m_notice;
    ScreenLoading m_loading;
};
