/*
 * Builds and drives a programme's information page. The constructor creates the table and a
 * detached scroll view of introductions. reloadPgmInfosViewWithInfos lays the introductions out
 * and fixes the last row's height, while requestDetailDatas fetches later broadcasts, and their
 * answer fills m_channelArray and reloads the table. The table shows one row per broadcast plus
 * one information row, and cellForRow places the single shared scroll view in the cell showing
 * that last row. A broadcast row's toggle calls orderLiveProgram, which reserves or cancels
 * through DetailsSetting and reports the outcome in an alert.
 */
#include "guide/detail/ProgramInfosView.h"

#include "helpers/DateUtils.h"
#include "kit/AlertViewCompatibility.h"
#include "kit/HudView.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "account/ShareHelper.h"
#include "guide/detail/ProgramInfosViewTableViewCell.h"
#include "guide/reservations/DetailsSetting.h"
#include "guide/reservations/ReminderScheduler.h"
#include "guide/reservations/ReservationRules.h"
#include "platform/core/AppInfo.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/LenientNumber.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TableViewCell.h"

#include <QJsonValue>

namespace {

constexpr auto kCellIdentifier = "cell";
constexpr auto kProgrammeHeading = "节目介绍:";
constexpr auto kEpisodeHeading = "剧集介绍:";
constexpr auto kColumnHeading = "栏目介绍:";
constexpr auto kNoData = "暂无数据";
constexpr auto kLoading = "正在加载";
constexpr auto kLoadFailed = "加载超时，请稍后再试！";
constexpr auto kConfirm = "确定";
constexpr auto kReserved = "节目预约成功，将在开播前5分钟提醒您!";
constexpr auto kReserveFailed = "节目预约失败";
constexpr auto kCancelled = "取消节目预约成功！";
constexpr auto kCancelFailed = "节目预约取消失败";
constexpr auto kHeadingFont = "Heiti SC";
constexpr qreal kHeadingFontSize = 14;
constexpr auto kBroadcastFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kStartFormat = "MM.dd HH:mm  ";
// The request type sent with a programme or section id ("1") and with a schedule id ("0");
// requestDetailDatas picks one.
constexpr auto kTypeProgramme = "1";
constexpr auto kTypeSchedule = "0";
constexpr auto kPidKey = "pid";
constexpr auto kCidKey = "cid";

constexpr qreal kSideInset = 10;       // the texts' left edge; W = screen width - 2 × this
constexpr qreal kTop = 10;
constexpr qreal kHeadingHeight = 20;
constexpr qreal kHeadingToText = 30;   // from a heading's top to its text's top
constexpr qreal kTextExtra = 10;       // added to a text's fitted height
constexpr qreal kTextGap = 10;         // below a text
constexpr qreal kNoDataLeft = 20;
constexpr qreal kNoDataHeight = 30;
constexpr qreal kBottom = 40;

const QColor kPageGrey(242, 242, 242);

qreal screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

QFont introFont()
{
    return fontWithName(QString::fromLatin1(ProgramInfosView::kFontName), ProgramInfosView::kFontSize);
}

// The broadcast start as the reservation store keeps it, in Beijing time.
QString broadcastTimeText(const QDateTime& start)
{
    DateFormatter formatter;
    formatter.setTimeZone(DateFormatter::shanghaiTimeZone());
    formatter.setDateFormat(QString::fromLatin1(kBroadcastFormat));
    return formatter.stringFromDate(start);
}

qint64 channelIdOf(const QJsonObject& entry)
{
    // The channel id arrives as text or as a number. Text is trimmed and parsed, giving 0 when it
    // is not an integer; a number goes through LenientNumber::clampedInt64.
    const QJsonValue id = entry.value(QLatin1String("channel_id"));
    return id.isString() ? id.toString().trimmed().toLongLong() : LenientNumber::clampedInt64(id.toDouble());
}

// A reservation counts as live only if a scheduled local notification carries both this programme
// id and this channel id in its user info; a match on one alone is not enough.
bool hasReminder(qint64 pid, qint64 cid)
{
    for (const LocalNotification& waiting : ReminderScheduler::instance().scheduledLocalNotifications()) {
        const QVariantMap& info = waiting.userInfo;
        if (info.value(QLatin1String(kPidKey)).toLongLong() == pid && info.value(QLatin1String(kCidKey)).toLongLong() == cid)
            return true;
    }
    return false;
}

} // namespace

ProgramInfosView::ProgramInfosView(const QRectF& frame)
    : View(frame)
{
    // Broadcast rows are offered only when the detail came from the hot sections. With 0, the
    // limit handed to laterBroadcasts keeps m_channelArray empty, so the table holds just the
    // information row.
    m_numberOfCells = ShareHelper::instance().isNeedChannel() ? kHotSectionsCells : 0;
    setBackgroundColor(kPageGrey);

    m_tableView = new TableView(bounds());
    m_tableView->setName(QStringLiteral("tableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorColor(Qt::white);
    m_tableView->setShowsVerticalScrollIndicator(true);
    m_tableView->registerCell(QString::fromLatin1(kCellIdentifier),
                              [] { return new ProgramInfosViewTableViewCell(QString::fromLatin1(kCellIdentifier)); });
    // This view answers the table's row count, heights and cells; the destructor clears both links
    // before it goes away.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    addSubview(m_tableView);
    Layout::pinEdges(m_tableView);

    buildInformationView();
    // The default measure lays the text out in a throwaway view with the same font and line height
    // as the body views, so the computed row height matches what they draw; setTextMeasure can
    // replace it.
    m_measure = [](const QString& text, qreal width) {
        ParagraphTextView probe;
        probe.setFont(introFont());
        probe.setLineHeight(kLineHeight);
        probe.setText(text);
        return probe.sizeThatFits(QSizeF(width, 0)).height();
    };
}

ProgramInfosView::~ProgramInfosView()
{
    // Clearing the data source and delegate first means the table cannot reach this object through
    // them once destruction has begun.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    // The information view lives in a row; it goes with this view whichever row holds it.
    if (m_pgmScrollView && !m_pgmScrollView->isDescendantOfView(this))
        delete m_pgmScrollView;
}

void ProgramInfosView::buildInformationView()
{
    // The scroll view has no parent here; it joins the hierarchy only when cellForRow puts it into
    // the information row's cell, which is why the destructor may have to delete it.
    m_pgmScrollView = new ScrollView();
    m_pgmScrollView->setName(QStringLiteral("pgmScrollView"));
    m_pgmScrollView->setBackgroundColor(Qt::transparent);
    // Scrolling is off because the information row is sized to the full content height, so the
    // table does the scrolling.
    m_pgmScrollView->setScrollEnabled(false);
    m_pgmScrollView->setShowsVerticalScrollIndicator(false);
    m_pgmScrollView->setShowsHorizontalScrollIndicator(false);

    const auto heading = [this](const char* text, const QString& name) {
        auto* label = new Label();
        label->setName(name);
        label->setFont(fontWithName(QString::fromLatin1(kHeadingFont), kHeadingFontSize));
        label->setTextColor(Qt::black);
        label->setText(localizedString(text));
        // Headings start hidden; placeText shows only those whose introduction is not empty.
        label->setHidden(true);
        m_pgmScrollView->addSubview(label);
        return label;
    };
    const auto body = [this](const QString& name) {
        auto* text = new ParagraphTextView();
        text->setName(name);
        text->setFont(introFont());
        text->setLineHeight(kLineHeight);
        m_pgmScrollView->addSubview(text);
        return text;
    };
    m_mDetailsTitle = heading(kProgrammeHeading, QStringLiteral("m_details_title"));
    m_epDetailsTitle = heading(kEpisodeHeading, QStringLiteral("ep_details_title"));
    m_lmDetailsTitle = heading(kColumnHeading, QStringLiteral("lm_details_title"));
    m_mDetails = body(QStringLiteral("m_details"));
    m_epDetails = body(QStringLiteral("ep_details"));
    m_lmDetails = body(QStringLiteral("lm_details"));
}

// For "a<br>b<p>c", each tag found from left to right is replaced everywhere in the copy, giving
// "a\nb\nc". A "<" with no later ">" ends the scan, and the rest is kept as it is.
QString ProgramInfosView::filterHTML(const QString& html)
{
    QString text = html;
    qsizetype at = 0;
    // The scan walks the original string, so replacements in the copy never shift the positions it
    // searches.
    while (at < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), at);
        if (open < 0)
            break;
        const qsizetype close = html.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        const QString tag = html.mid(open, close - open + 1);
        text.replace(tag, QStringLiteral("\n"));
        at = close + 1;
    }
    return text;
}

QDateTime ProgramInfosView::startOf(const QJsonObject& entry)
{
    return convertUnixTime(entry.value(QLatin1String("start_datetime")));
}

QList<QJsonObject> ProgramInfosView::laterBroadcasts(const QJsonArray& entries, const QDateTime& base, int limit)
{
    QList<QJsonObject> later;
    for (const QJsonValue& value : entries) {
        // The limit is checked before each entry, so a limit of 0 yields an empty list; entries
        // without a valid start are skipped and do not count toward it.
        if (later.size() >= limit)
            break;
        const QJsonObject entry = value.toObject();
        const QDateTime start = startOf(entry);
        if (!start.isValid())
            continue;
        if (!base.isValid() || start > base)
            later.append(entry);
    }
    return later;
}

QString ProgramInfosView::startText(const QDateTime& start)
{
    // Converting first makes both the printed time and the weekday Beijing's, whatever the device
    // zone; dayOfWeek gives 1 for Monday through 7 for Sunday.
    const QDateTime beijing = start.toTimeZone(DateFormatter::shanghaiTimeZone());
    return beijing.toString(QString::fromLatin1(kStartFormat)) + getWeekForNumber(beijing.date().dayOfWeek());
}

void ProgramInfosView::requestDetailDatas()
{
    const std::optional<ChannelModel>& channel = ShareHelper::instance().channelModel();
    if (!channel)
        return;
    // The request id is the first non-zero of three: the programme id with type "1", else the
    // schedule id with type "0", else the section id with type "1". For example, pid 0, epgId 0
    // and sectionId 57 send type "1" with "57"; if all three are 0, nothing is requested and no
    // loading view appears.
    QString type = QString::fromLatin1(kTypeProgramme);
    quint64 rid = channel->pid;
    if (rid == 0) {
        type = QString::fromLatin1(kTypeSchedule);
        rid = channel->epgId;
    }
    if (rid == 0) {
        type = QString::fromLatin1(kTypeProgramme);
        rid = quint64(channel->sectionId);
    }
    if (rid == 0)
        return;
    HudView::sharedHud().showLoadingView(localizedString(kLoading), this);
    // The answer may come after this view is gone; the guarded pointer turns that late answer into
    // a no-op.
    QPointer<ProgramInfosView> self(this);
    RequestHelper::shareRequestHelper().requestProgramDetailWithType(
        type, QString::number(rid), [self](const RequestAnswer& answer) {
            if (self)
                self->handleAnswer(answer.value(), !answer.isDictionary());
        });
}

void ProgramInfosView::handleAnswer(const QJsonValue& answer, bool failed)
{
    // The loading view shown by requestDetailDatas is removed on every path, failure included.
    HudView::sharedHud().hideLoadingViewInView(this);
    if (failed) {
        showAlert(localizedString(kLoadFailed));
        return;
    }
    const QJsonObject details = answer.toObject();
    const QString broadcastTime = details.value(QLatin1String("broadcast_time")).toString();
    // The broadcast time from the answer is written back into the shared live programme record,
    // only when one exists.
    if (ShareHelper::instance().livePgm()) {
        std::optional<LiveProgram> program = ShareHelper::instance().livePgm();
        program->broadcast_time = broadcastTime;
        ShareHelper::instance().setLivePgm(std::move(program));
    }
    const QJsonArray entries = details.value(QLatin1String("channel_array")).toArray();
    // An answer without broadcasts leaves m_channelArray and the table as they were.
    if (entries.isEmpty())
        return;
    // Only broadcasts that start after the programme's own broadcast time are kept, at most
    // m_numberOfCells of them.
    m_channelArray = laterBroadcasts(entries, ReservationRules::broadcastStart(broadcastTime), m_numberOfCells);
    m_tableView->reloadData();
}

qreal ProgramInfosView::fittedHeight(const QString& text, qreal width) const
{
    // Without a measure the text gets height 0, so only kTextExtra remains.
    return m_measure ? m_measure(text, width) : 0;
}

qreal ProgramInfosView::placeText(Label* title, ParagraphTextView* text, const QString& body, qreal y, qreal width)
{
    // An empty introduction hides its heading and text and leaves y unchanged, so the next
    // introduction moves up into its place.
    if (body.isEmpty()) {
        title->setHidden(true);
        text->setHidden(true);
        return y;
    }
    const QString filtered = filterHTML(body);
    title->setHidden(false);
    title->setFrame(QRectF(kSideInset, y, width, kHeadingHeight));
    text->setHidden(false);
    text->setText(filtered);
    // With y = 10 and a fitted height of 48, the heading sits at 10 and the text at 40 with height
    // 58, so the next introduction starts at 10 + 30 + 58 + 10 = 108.
    const qreal height = fittedHeight(filtered, width) + kTextExtra;
    text->setFrame(QRectF(kSideInset, y + kHeadingToText, width, height));
    return y + kHeadingToText + height + kTextGap;
}

void ProgramInfosView::showStoredReservations()
{
    // Toggle states are worked out per row in configureBroadcastCell, so reloading the table is
    // enough to reread the store.
    if (m_tableView)
        m_tableView->reloadData();
}

void ProgramInfosView::reloadPgmInfosViewWithInfos(const PgmInfos& infos)
{
    m_pgmInfos = infos;
    const qreal screen = screenWidth();
    const qreal width = screen - 2 * kSideInset;
    qreal y = kTop;
    y = placeText(m_mDetailsTitle, m_mDetails, infos.m_details, y, width);
    y = placeText(m_epDetailsTitle, m_epDetails, infos.ep_details, y, width);
    y = placeText(m_lmDetailsTitle, m_lmDetails, infos.lm_details, y, width);
    // All three headings hidden means every introduction was empty, so the first text view shows
    // the no-data message instead. For example, y stays 10, the message spans 10 to 40, and the
    // row height becomes 40 + 40 = 80.
    if (m_mDetailsTitle->isHidden() && m_epDetailsTitle->isHidden() && m_lmDetailsTitle->isHidden()) {
        m_mDetails->setHidden(false);
        m_mDetails->setText(localizedString(kNoData));
        m_mDetails->setFrame(QRectF(kNoDataLeft, y, width, kNoDataHeight));
        y += kNoDataHeight;
    }
    // kBottom leaves space below the last text. The same height sets the scroll view's content and
    // frame and, through heightForRow, the last row.
    m_informationHeight = y + kBottom;
    m_pgmScrollView->setContentSize(QSizeF(screen, m_informationHeight));
    m_pgmScrollView->setFrame(QRectF(0, 0, screen, m_informationHeight));
    // Reloading makes the table pick up the new information row height.
    m_tableView->reloadData();
}

int ProgramInfosView::numberOfRows(TableView*, int)
{
    // There is one more row than there are broadcasts: the last row is always the information row,
    // even when no broadcasts are listed.
    return int(m_channelArray.size()) + 1;
}

std::optional<qreal> ProgramInfosView::heightForRow(TableView*, const IndexPath& indexPath)
{
    return indexPath.row < m_channelArray.size() ? kBroadcastRowHeight : m_informationHeight;
}

TableViewCell* ProgramInfosView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // Every row uses the same cell type, so a reused cell may have served either kind of row
    // before; each branch below resets what the other sets.
    auto* cell = static_cast<ProgramInfosViewTableViewCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier), indexPath));
    cell->setBackgroundColor(kPageGrey);
    cell->contentView()->setBackgroundColor(kPageGrey);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    const bool information = indexPath.row >= m_channelArray.size();
    cell->channelIcon()->setHidden(information);
    cell->channelName()->setHidden(information);
    cell->startDatetime()->setHidden(information);
    if (information) {
        cell->btnOrder()->setHidden(true);
        cell->contentView()->addSubview(m_pgmScrollView);
        m_pgmScrollView->setFrame(QRectF(0, 0, m_tableView->frame().width(), m_informationHeight));
        return cell;
    }
    // A reused cell that last showed the information row still holds the scroll view; it is taken
    // out so a broadcast row does not show the introductions.
    if (m_pgmScrollView->superview() == cell->contentView())
        m_pgmScrollView->removeFromSuperview();
    configureBroadcastCell(cell, indexPath.row);
    return cell;
}

void ProgramInfosView::configureBroadcastCell(ProgramInfosViewTableViewCell* cell, int row)
{
    // row is below m_channelArray.size(), because cellForRow sends only broadcast rows here.
    const QJsonObject& entry = m_channelArray.at(row);
    const QDateTime start = startOf(entry);
    cell->channelIcon()->setImageWithUrl(QUrl(entry.value(QLatin1String("channel_icon")).toString()),
                                         QPixmap::fromImage(imageNamed(QString::fromLatin1(kPlaceholderImage))));
    cell->channelName()->setText(entry.value(QLatin1String("channel_name")).toString());
    cell->startDatetime()->setText(startText(start));

    Button* toggle = cell->btnOrder();
    // The tag tells orderLiveProgram which entry the toggle stands for. Removing earlier targets
    // stops a reused cell's toggle from also acting for a row it showed before.
    toggle->setTag(row);
    toggle->removeAllTargets(ControlEvent::TouchUpInside);
    QPointer<ProgramInfosView> self(this);
    toggle->addTarget(ControlEvent::TouchUpInside, [self](Control* sender) {
        if (self)
            self->orderLiveProgram(qobject_cast<Button*>(sender));
    });
    const QString broadcastTime = broadcastTimeText(start);
    // A row whose broadcast ReservationRules no longer accepts at the current time shows no
    // toggle.
    const bool reservable = ReservationRules::canReserve(broadcastTime, Scheduler::instance().currentDateTime());
    toggle->setHidden(!reservable);
    bool reserved = false;
    if (reservable) {
        const std::optional<LiveProgram>& program = ShareHelper::instance().livePgm();
        // The reservation is looked up with the live programme's pid (0 when there is none) and
        // this entry's channel id.
        const qint64 pid = program ? qint64(program->pid) : 0;
        const qint64 cid = channelIdOf(entry);
        // The row shows as reserved only when the database keeps the reservation and a reminder
        // with the same pid and cid is still scheduled.
        reserved = DBHelper::instance().fetchOrderPgmIsSaveWithPid(pid, cid, broadcastTime) && hasReminder(pid, cid);
    }
    toggle->setSelected(reserved);
}

ProgramInfosViewTableViewCell* ProgramInfosView::broadcastCell(int row) const
{
    // Indices outside the broadcast list answer null without asking the table.
    if (row < 0 || row >= m_channelArray.size())
        return nullptr;
    return qobject_cast<ProgramInfosViewTableViewCell*>(m_tableView->cellForRow(IndexPath::forRow(row, 0)));
}

void ProgramInfosView::orderLiveProgram(Button* sender)
{
    // The tag was set when the row was shown; the list may have been replaced since.
    if (!sender || sender->tag() < 0 || sender->tag() >= m_channelArray.size())
        return;
    const QJsonObject& entry = m_channelArray.at(sender->tag());
    // A copy: the live page's own record keeps describing the programme it shows.
    LiveProgram record = ShareHelper::instance().livePgm().value_or(LiveProgram());
    // The copy takes its channel and start from the tapped entry. The start is written in the same
    // Beijing format configureBroadcastCell uses for its database lookup.
    record.channel_name = entry.value(QLatin1String("channel_name")).toString();
    record.channel_icon = entry.value(QLatin1String("channel_icon")).toString();
    record.cid = quint64(channelIdOf(entry));
    record.broadcast_time = broadcastTimeText(startOf(entry));

    DetailsSetting setting;
    // A selected toggle means the row showed as reserved, so the tap cancels; the toggle stays
    // selected when cancelling fails.
    if (sender->isSelected()) {
        if (!setting.cancelOrderLivePrograms(record)) {
            showAlert(localizedString(kCancelFailed));
            return;
        }
        sender->setSelected(false);
        showAlert(localizedString(kCancelled));
        return;
    }
    // The row offered the button when it was shown; the broadcast may have started since.
    if (const QString refusal = ReservationRules::refusalText(record.broadcast_time, Scheduler::instance().currentDateTime());
        !refusal.isEmpty()) {
        // A refused broadcast loses its toggle at once, and the alert shows the refusal text.
        sender->setHidden(true);
        showAlert(localizedString(refusal));
        return;
    }
    if (!setting.orderLivePgmWithLivePgmInfos(record)) {
        showAlert(localizedString(kReserveFailed));
        return;
    }
    // The toggle is selected only after the store has accepted the reservation.
    sender->setSelected(true);
    showAlert(localizedString(kReserved));
}

void ProgramInfosView::showAlert(const QString& message)
{
    // The alert goes through the super controller, which is null until setSuperController is
    // called or after that controller is destroyed.
    AlertViewCompatibility::instance().showSimpleAlertInViewController(m_superController, QString(), message,
                                                                       localizedString(kConfirm), QString(), {});
}
