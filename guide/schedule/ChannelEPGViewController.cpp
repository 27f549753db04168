/*
 * Shows one channel's schedule for a day picked from a seven-day strip, and lets each upcoming
 * programme be reserved or have its reservation cancelled. loadView builds the strip and a table,
 * and viewDidLoad marks today and fills an empty day. requestChannelEPGList fetches the chosen
 * day, replaces the list and the notice, and scrolls to the remembered entry. The table reads
 * m_list through numberOfRows and cellForRow, and each order button carries its row index as its
 * tag. orderLiveProgram writes the reservation into the shared programme record, then stores or
 * removes it through DetailsSetting.
 */
#include "guide/schedule/ChannelEPGViewController.h"

#include "helpers/DateUtils.h"
#include "kit/AlertViewCompatibility.h"
#include "kit/HudView.h"
#include "kit/ScreenLoading.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "guide/reservations/DetailsSetting.h"
#include "guide/reservations/ReservationRules.h"
#include "guide/schedule/EpgTabCell.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int kDays = 7;
constexpr qsizetype kDayLength = 10;
constexpr auto kTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kConfirm = "确定";
// Readable on the shaded rows too (at least 4.5 : 1): aired programmes in grey rather than
// faded to a third, the one on air in a dark blue.
const QColor kOnAirColor(38, 98, 170);
const QColor kAiredColor(110, 110, 110);
const QColor kStripColor(253, 253, 253);
constexpr qreal kNoticeTop = 60; // under the day strip, where the first rows would be

} // namespace

ChannelEPGViewController::ChannelEPGViewController(const ChannelEPG& epg, const ChannelModel& channel,
                                                   std::shared_ptr<LiveProgram> program, int type, QObject* parent)
    : ViewController(parent)
    , m_channel(channel)
    , m_program(program ? std::move(program) : std::make_shared<LiveProgram>())
    , m_type(type)
{
    m_epg.cid = epg.cid;
    m_epg.epg_id = epg.epg_id;
    m_epg.pdate = epg.pdate.isEmpty() ? QString(QLatin1String("")) : epg.pdate;
    m_epg.title = epg.title;
}

void ChannelEPGViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QStringLiteral("ChannelEPGViewController"));
    root->setBackgroundColor(Qt::white);

    m_weekdayView = new View(QRectF(0, 0, screen.width(), kStripHeight));
    m_weekdayView->setName(QStringLiteral("weekdayView"));
    m_weekdayView->setBackgroundColor(kStripColor);
    root->addSubview(m_weekdayView);
    // The strip is split evenly: a 320-point screen gives seven days of about 45.7 points each.
    const qreal dayWidth = screen.width() / kDays;
    for (int i = 0; i < kDays; ++i) {
        auto* day = new WeekDayView(QRectF(i * dayWidth, 0, dayWidth, kStripHeight));
        day->setName(QStringLiteral("weekDay%1").arg(i));
        m_weekdayView->addSubview(day);
        m_days << day;
    }

    m_table = new TableView(QRectF(0, kStripHeight, screen.width(), screen.height() - kStripHeight));
    m_table->setName(QStringLiteral("channelEpgTabView"));
    // The host gives this view its own frame (under its top bar): the table follows it, so it
    // knows which rows lie below its end and scrolls to them.
    Layout::setAutoresizingMask(m_table, AutoresizingMask::FlexibleSize);
    m_table->setSeparatorHidden(true);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setRowHeight(kRowHeight);
    // Cells are registered so dequeueReusableCell can hand them back; cellForRow still builds one
    // if none comes.
    m_table->registerCell(QString::fromLatin1(kCellIdentifier), [] { return new EpgTabCell(QString::fromLatin1(kCellIdentifier)); });
    root->addSubview(m_table);
    setView(root);
}

void ChannelEPGViewController::viewDidLoad()
{
    setupWeekDaysView();
}

// The overlay takes every touch: a schedule closed before its answer must not leave it behind.
void ChannelEPGViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_loading.hide();
}

QList<WeekDayView*> ChannelEPGViewController::arrWeekDayViews() const
{
    QList<WeekDayView*> days;
    for (const auto& day : m_days)
        days << day.data();
    return days;
}

void ChannelEPGViewController::setupWeekDaysView()
{
    const QList<WeekDay> week = getCurrentWeekDate();
    // Runs over the shorter of the views and the dates, so a short week leaves its trailing views
    // unset.
    for (int i = 0; i < m_days.size() && i < week.size(); ++i) {
        WeekDayView* day = m_days.at(i);
        day->week()->setText(week.at(i).week);
        day->setIndex(i);
        day->setDelegate(this);
        if (week.at(i).isCurrrentDay) {
            day->setSelectView();
            m_selectedDay = i;
            // Only an empty day is replaced, so a day given by the opener stays. Today's date is
            // cut to its first ten characters, the yyyy-MM-dd part.
            if (m_epg.pdate.isEmpty())
                m_epg.pdate = week.at(i).date.left(kDayLength);
        } else {
            day->setNormalView();
        }
    }
}

void ChannelEPGViewController::chooseOneWeekDayWithIndex(int index)
{
    // A tap on the selected day, or an index out of range, changes nothing and sends no request.
    if (index == m_selectedDay || index < 0 || index >= m_days.size())
        return;
    m_selectedDay = index;
    const QList<WeekDay> week = getCurrentWeekDate();
    for (int i = 0; i < m_days.size(); ++i) {
        if (i == index)
            m_days.at(i)->setSelectView();
        else
            m_days.at(i)->setNormalView();
    }
    m_epg.pdate = week.value(index).date.left(kDayLength);
    requestChannelEPGList();
}

void ChannelEPGViewController::requestChannelEPGList()
{
    // The loading overlay says what goes on meanwhile.
    showNotice(Notice::None);
    m_loading.show(localizedString(kLoading), view());
    // The answer may arrive after the controller is gone; the guarded pointer turns such an answer
    // into nothing.
    QPointer<ChannelEPGViewController> self(this);
    RequestHelper::shareRequestHelper().requestChannelEPGListWithCid(
        qint64(m_epg.cid), m_epg.pdate, [self](const RequestAnswer& answer) {
            if (!self)
                return;
            self->m_loading.hide();
            // Anything but a JSON array counts as failure: the list is emptied and the notice with
            // a retry button is shown.
            if (!answer.isArray()) {
                self->showList({}, false);
                self->showNotice(Notice::Failed);
                return;
            }
            QList<ProgramEPG> rows;
            for (const QJsonValue& item : answer.array())
                rows << ProgramEPG::parsePgmEPGWithPgmEPGDatas(item.toObject());
            self->showList(rows, true);
            // An empty array is a successful day with no programmes, and it gets its own notice
            // without retry.
            self->showNotice(rows.isEmpty() ? Notice::EmptyDay : Notice::None);
        });
}

void ChannelEPGViewController::showNotice(Notice notice)
{
    // Any previous notice is taken down first, so at most one shows; deleteLater puts off the
    // deletion until control returns to the event loop.
    if (m_notice) {
        m_notice->removeFromSuperview();
        m_notice->deleteLater();
    }
    if (notice == Notice::None)
        return;
    // Placed kNoticeTop below the strip, over where the first rows would be, and stretched with
    // the view's width.
    const QRectF frame(0, kStripHeight + kNoticeTop, view()->bounds().width(), PageNoticeView::kHeight);
    if (notice == Notice::EmptyDay) {
        m_notice = new PageNoticeView(frame, localizedString(kEmptyDay));
    } else {
        QPointer<ChannelEPGViewController> self(this);
        // The retry button reruns the whole request, loading overlay included.
        m_notice = new PageNoticeView(frame, localizedString(kLoadFailed), localizedString(kRetry), [self] {
            if (self)
                self->requestChannelEPGList();
        });
    }
    m_notice->setName(QStringLiteral("scheduleNotice"));
    Layout::setAutoresizingMask(m_notice, AutoresizingMask::FlexibleWidth);
    view()->addSubview(m_notice);
}

void ChannelEPGViewController::showStoredReservations()
{
    // Reloading makes configureCell read each row's stored reservation again.
    if (m_table)
        m_table->reloadData();
}

void ChannelEPGViewController::showList(const QList<ProgramEPG>& rows, bool scroll)
{
    m_list = rows;
    m_table->reloadData();
    if (!scroll || m_list.isEmpty())
        return;
    // An epg id that matches no row falls back to the first row.
    int chosen = 0;
    for (int i = 0; i < m_list.size(); ++i) {
        if (quint64(m_list.at(i).epg_id) == m_epg.epg_id) {
            chosen = i;
            break;
        }
    }
    // The remembered entry in the middle of the table.
    const QRectF row = m_table->rectForRow(IndexPath::forRow(chosen, 0));
    // Example: a row centred at 500 in a 400-tall table gives 300; with 2000 of content the
    // largest offset is 1600, so the table scrolls to 300. The first row gives a negative value
    // that is clamped to 0, and content shorter than the table keeps the offset at 0.
    const qreal middle = row.center().y() - m_table->bounds().height() / 2;
    const qreal bottom = std::max<qreal>(0, m_table->contentSize().height() - m_table->bounds().height());
    m_table->setContentOffset(QPointF(0, std::clamp<qreal>(middle, 0, bottom)), true);
}

bool ChannelEPGViewController::isPlayed(const QString& time)
{
    const QDateTime start = localDateFromString(time, QString::fromLatin1(kTimeFormat));
    // A time that does not parse counts as not yet aired, and a programme counts as aired only
    // once now is strictly past its start.
    return start.isValid() && start < Scheduler::instance().currentDateTime();
}

int ChannelEPGViewController::numberOfRows(TableView*, int)
{
    return int(m_list.size());
}

TableViewCell* ChannelEPGViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<EpgTabCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier)));
    if (!cell)
        cell = new EpgTabCell(QString::fromLatin1(kCellIdentifier));
    // A reused cell already has its handler, so the target is added once per cell and a tap does
    // not fire twice.
    if (!cell->btnOrder()->hasTargets(ControlEvent::TouchUpInside)) {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        QPointer<ChannelEPGViewController> self(this);
        // The handler reads the row from the sender's tag, which configureCell rewrites each time
        // the cell is reused.
        cell->btnOrder()->addTarget(ControlEvent::TouchUpInside, [self](Control* sender) {
            if (self)
                self->orderLiveProgram(qobject_cast<Button*>(sender));
        });
    }
    configureCell(cell, indexPath.row);
    return cell;
}

void ChannelEPGViewController::configureCell(EpgTabCell* cell, int row)
{
    const ProgramEPG& p = m_list.at(row);
    cell->btnOrder()->setTag(row);

    const bool aired = isPlayed(p.time);
    // The aired state sets the texts first; an on-air row then overrides them with the on-air
    // label and colour.
    cell->live()->setText(aired ? localizedString(kAired) : QString());
    cell->title()->setTextColor(aired ? kAiredColor : QColor(Qt::black));
    cell->live()->setTextColor(aired ? kAiredColor : QColor(Qt::black));
    if (p.isLive) {
        cell->live()->setText(localizedString(kOnAir));
        cell->live()->setHidden(false);
        cell->title()->setTextColor(kOnAirColor);
        cell->live()->setTextColor(kOnAirColor);
    }
    cell->time()->setText(p.shortTime);
    cell->title()->setText(p.title);
    cell->applyLightStyle(row);
    if (aired && !p.isLive)
        cell->time()->setTextColor(kAiredColor);

    // The button shows only while the reminder still lies ahead. It shows as selected when a
    // reservation for that programme, channel and time is stored, and that lookup is skipped for
    // hidden buttons.
    const bool reservable = ReservationRules::canReserve(p.time, Scheduler::instance().currentDateTime());
    cell->btnOrder()->setHidden(!reservable);
    cell->btnOrder()->setSelected(reservable
                                  && DBHelper::instance().fetchOrderPgmIsSaveWithPid(p.pid, qint64(m_channel.cid), p.time));
}

std::optional<qreal> ChannelEPGViewController::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

void ChannelEPGViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_list.size())
        return;
    const ProgramEPG row = m_list.at(indexPath.row);
    // A row that names no programme has no detail to open.
    if (row.pid == 0 && row.epg_id == 0)
        return;
    // Remembered so the next load of this schedule scrolls back to the tapped entry.
    m_epg.epg_id = quint64(row.epg_id);
    if (m_delegate)
        m_delegate->showPgmDetailForEpg(row);
}

void ChannelEPGViewController::orderLiveProgram(Button* sender)
{
    // The tag was set when the row was shown; the list may have been replaced since.
    if (!sender || sender->tag() < 0 || sender->tag() >= m_list.size())
        return;
    const ProgramEPG& p = m_list.at(sender->tag());
    // The row offered the button when it was shown; the programme may have started since.
    const QString refusal = ReservationRules::refusalText(p.time, Scheduler::instance().currentDateTime());
    // A selected button stands for an existing reservation, which can always be cancelled. Only a
    // new reservation is refused, and then the button is hidden and the reason shown.
    if (!sender->isSelected() && !refusal.isEmpty()) {
        sender->setHidden(true);
        AlertViewCompatibility::instance().showSimpleAlertInViewController(this, QString(), localizedString(refusal),
                                                                           localizedString(kConfirm), QString(), {});
        return;
    }
    // The record is the shared programme object the host also holds; it is filled in place with
    // the channel's and the row's fields.
    LiveProgram& record = *m_program;
    record.cid = m_channel.cid;
    record.channel_name = m_channel.name;
    record.channel_icon = m_channel.icon;
    record.channel_controlId = QString::number(m_channel.controlId);
    record.pid = quint64(p.pid);
    record.epg_id = p.epg_id;
    record.pgm_name = p.title;
    record.broadcast_time = p.time;
    record.img_v_src = p.img;

    DetailsSetting setting;
    // Cancel path: the button is cleared only when the stored reservation was removed; otherwise
    // it stays selected and an error shows.
    if (sender->isSelected()) {
        if (setting.cancelOrderLivePrograms(record)) {
            HudView::showMessage(localizedString(kCancelled));
            sender->setSelected(false);
        } else {
            HudView::showErrorMessage(localizedString(kCancelFailed));
        }
        return;
    }
    // Order path: on failure the button stays unselected; on success it turns selected and a
    // confirmation alert follows.
    if (!setting.orderLivePgmWithLivePgmInfos(record)) {
        HudView::showErrorMessage(localizedString(kReserveFailed));
        return;
    }
    sender->setSelected(true);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(this, QString(), localizedString(kReserved), localizedString(kConfirm),
                                                                       QString(), {});
}
