/*
 * Shows the stored reservations as a table whose rows each hold three programme tiles, sized from
 * the screen width. Each time the screen appears, the list is read again from DBHelper and the
 * table reloaded. The table's row count then decides between showing the tiles and showing an
 * empty-list message. A tile's title label carries the list index it shows, and its delete and
 * detail buttons read that index back to find their programme. Edit mode, toggled by the bar
 * button, shows each tile's delete button; a delete cancels the reminders through DetailsSetting
 * and then deletes the row, scheduling the reminders again if the delete fails.
 */
#include "guide/reservations/OrderProgramsViewController.h"

#include "helpers/DateUtils.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "engine/screens/CXHudView.h"
#include "guide/models/ChannelModel.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "guide/reservations/DetailsSetting.h"
#include "guide/reservations/PGMItemView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"

#include <QUrl>

#include <cmath>

namespace {

constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kTileTimeFormat = "MM-dd HH:mm";
constexpr auto kAiredFormat = "%@播";
constexpr auto kEdit = "编辑";
constexpr auto kDone = "完成";
constexpr auto kDeleteImage = "btnclosePage";
constexpr auto kLogoPlaceholder = "logo";
constexpr qreal kTileDesignWidth = 99;
constexpr qreal kTileAspect = 1.5757575757575757; // 52/33
constexpr qreal kDeleteSize = 20;
constexpr qreal kTimeInset = 10;
constexpr qreal kMessageHeight = 44;
constexpr qreal kMessageFontSize = 14;
constexpr qreal kMessageMinimumFontSize = 12;
const QColor kBackground(44, 50, 62);

} // namespace

QRectF OrderProgramsViewController::tileFrame(qreal screenWidth, int index)
{
    // The tile scales with the screen against the narrow design width, and its height keeps the
    // nib's own ratio.
    const qreal w = PGMItemView::kNibWidth * screenWidth / ScreenMetrics::kNarrowDesignWidth;
    const qreal h = w * (PGMItemView::kNibHeight / PGMItemView::kNibWidth);
    // The three tiles leave four equal gaps: one before each tile and one after the last, so tile
    // 2 starts at 2w + 3·gap.
    const qreal gap = (screenWidth - kTilesPerRow * w) / (kTilesPerRow + 1);
    return QRectF(index * w + (index + 1) * gap, kTileTop, w, h);
}

qreal OrderProgramsViewController::rowHeight(qreal screenWidth, qreal tableWidth)
{
    const qreal w0 = screenWidth / ScreenMetrics::kNarrowDesignWidth * kTileDesignWidth;
    const qreal g0 = (tableWidth - kTilesPerRow * w0) / (kTilesPerRow + 1);
    // Because W − 4·g0 equals 3·w0, this reduces to w0 × 52/33, and the table width drops out. On
    // a screen exactly the narrow design width, w0 is 99 and the row is 99 × 52/33 = 156 points.
    return (tableWidth - (kTilesPerRow + 1) * g0) / kTilesPerRow * kTileAspect;
}

QString OrderProgramsViewController::tileTime(const QString& broadcastTime)
{
    const QString day = stringFromDateString(broadcastTime, QString::fromLatin1(kServerTimeFormat), QString::fromLatin1(kTileTimeFormat));
    // The localized format carries "%@" where the converted day and time go.
    QString text = localizedString(kAiredFormat);
    return text.replace(QLatin1String("%@"), day);
}

int OrderProgramsViewController::numberOfTabLine(int count, int rowCount)
{
    // Rounds up: 7 programmes at 3 per row give 3 rows, and a row count of 0 or less gives 0
    // rather than dividing by it.
    return rowCount > 0 ? (count + rowCount - 1) / rowCount : 0;
}

OrderProgramsViewController::OrderProgramsViewController(QObject* parent)
    : BaseViewController(parent)
{
}

OrderProgramsViewController::~OrderProgramsViewController()
{
    // The message is taken off the list while there are reservations; it then has no parent.
    if (m_messageLabel && !m_messageLabel->parent())
        delete m_messageLabel;
}

qreal OrderProgramsViewController::screenWidth() const
{
    return AppInfo::instance().screenSize().width();
}

void OrderProgramsViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QString::fromLatin1(kNibName));
    root->setBackgroundColor(kBackground);
    m_mainTabView = new TableView(QRectF(QPointF(0, 0), screen), TableView::Style::Plain);
    m_mainTabView->setName(QStringLiteral("mainTabView"));
    m_mainTabView->setBackgroundColor(Qt::transparent);
    m_mainTabView->setSeparatorHidden(true);
    m_mainTabView->setDataSource(this);
    m_mainTabView->setDelegate(this);
    QPointer<OrderProgramsViewController> self(this);
    // Each new cell gets its three tiles here, tagged kTileTagBase + slot, which is how the cell
    // is found and filled later. If the controller is already gone, the cell comes back with no
    // tiles.
    m_mainTabView->registerCell(QString::fromLatin1(kCellIdentifier), [self]() -> TableViewCell* {
        auto* cell = new TableViewCell(TableViewCell::Style::Default, QString::fromLatin1(kCellIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
        if (self) {
            for (int i = 0; i < kTilesPerRow; ++i)
                cell->contentView()->addSubview(self->loadOrderTabCellItemView(kTileTagBase + i));
        }
        return cell;
    });
    root->addSubview(m_mainTabView);
    setView(root);
}

void OrderProgramsViewController::viewDidLoad()
{
    setIOS6Render(false);
    BaseViewController::viewDidLoad();
    setTitle(localizedString(kTitle));
    QPointer<OrderProgramsViewController> self(this);
    // The QPointer lets the button outlive the controller without calling into a deleted one.
    m_editItem = new BarButtonItem(localizedString(kEdit), [self] {
        if (self)
            self->setEditing(!self->isEditing(), true);
    });
    navigationItem()->setRightBarButtonItem(m_editItem);
}

void OrderProgramsViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The list is fetched before the edit button and the table are updated, because both read it.
    searchOrderedPgmsFromDatabase();
    updateEditingVisible();
    m_mainTabView->reloadData();
    if (NavigationController* navigation = navigationController()) {
        // A dark bar of its own, so the white title and the light status bar can be read.
        NavigationBar* bar = navigation->navigationBar();
        // Kept so viewWillDisappear can give the bar back its earlier look.
        m_savedTitleColor = bar->titleColor();
        m_savedTintColor = bar->tintColor();
        bar->setOverlayColor(kBackground);
        bar->setTitleColor(Qt::white);
        bar->setTintColor(Qt::white);
        navigation->setNavigationBarHidden(false, animated);
    }
}

void OrderProgramsViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    NavigationController* navigation = navigationController();
    // The saved title colour marks that this screen changed the bar. Resetting it at the end means
    // a second disappear without an appear restores nothing.
    if (!navigation || !m_savedTitleColor)
        return;
    NavigationBar* bar = navigation->navigationBar();
    bar->resetOverlay();
    bar->setTitleColor(*m_savedTitleColor);
    // With no saved tint, an invalid QColor is passed.
    bar->setTintColor(m_savedTintColor.value_or(QColor()));
    m_savedTitleColor.reset();
}

void OrderProgramsViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Hides every delete button the table currently has a cell for.
    editCurrentTab(true);
}

void OrderProgramsViewController::searchOrderedPgmsFromDatabase()
{
    m_marrOrderPgms = DBHelper::instance().fetchAllOrderedLivePgms();
}

void OrderProgramsViewController::updateEditingVisible()
{
    // With nothing to edit, the edit button is taken away and edit mode is left without animation.
    // Otherwise the button is put back if an earlier empty list removed it.
    if (m_marrOrderPgms.isEmpty()) {
        navigationItem()->setRightBarButtonItem(nullptr);
        if (isEditing())
            setEditing(false, false);
        return;
    }
    if (m_editItem && navigationItem()->rightBarButtonItem() != m_editItem)
        navigationItem()->setRightBarButtonItem(m_editItem);
}

void OrderProgramsViewController::setEditing(bool editing, bool animated)
{
    BaseViewController::setEditing(editing, animated);
    if (m_editItem)
        m_editItem->setTitle(localizedString(editing ? kDone : kEdit));
    // Delete buttons are shown exactly while editing.
    editCurrentTab(!editing);
}

void OrderProgramsViewController::editCurrentTab(bool hidden)
{
    if (!m_mainTabView)
        return;
    // Rows the table returns no cell for are skipped. A cell made later picks up the editing state
    // in loadOrderTabCellItemView or updateOrderPgmItemViewCell instead.
    for (int row = 0; row < m_mainTabView->numberOfRows(0); ++row) {
        TableViewCell* cell = m_mainTabView->cellForRow(IndexPath::forRow(row, 0));
        if (!cell)
            continue;
        for (int i = 0; i < kTilesPerRow; ++i) {
            View* tile = cell->contentView()->viewWithTag(kTileTagBase + i);
            // A delete button's tag is its tile's tag plus kDeleteTagOffset, so slot 1 (tile
            // 10001) has button 20001.
            if (View* remove = tile ? tile->viewWithTag(kTileTagBase + i + kDeleteTagOffset) : nullptr)
                remove->setHidden(hidden);
        }
    }
}

int OrderProgramsViewController::numberOfRows(TableView*, int)
{
    // Besides counting rows, this call decides whether the empty-list message is shown or taken
    // down.
    const int rows = numberOfTabLine(int(m_marrOrderPgms.size()), kTilesPerRow);
    if (rows == 0)
        showMessageOnTableView(localizedString(kEmptyMessage));
    else
        removeMessageView();
    return rows;
}

std::optional<qreal> OrderProgramsViewController::heightForRow(TableView* tableView, const IndexPath&)
{
    return rowHeight(screenWidth(), tableView->bounds().width());
}

TableViewCell* OrderProgramsViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier));
    // A null cell is passed back untouched.
    if (cell)
        updateOrderPgmItemViewCell(cell, indexPath);
    return cell;
}

PGMItemView* OrderProgramsViewController::loadOrderTabCellItemView(int tag)
{
    PGMItemView* tile = PGMItemView::loadFromNib();
    tile->setTag(tag);
    tile->setFrame(tileFrame(screenWidth(), tag - kTileTagBase));
    // A 20-point square in the tile's top-right corner. Its hidden state follows the current edit
    // mode, so tiles made mid-edit show it.
    auto* remove = new Button(QRectF(tile->frame().width() - kDeleteSize, 0, kDeleteSize, kDeleteSize));
    remove->setName(QStringLiteral("deleteButton"));
    remove->setImage(ImageView::imageNamed(QString::fromLatin1(kDeleteImage)));
    remove->setTag(tag + kDeleteTagOffset);
    remove->setHidden(!isEditing());
    QPointer<OrderProgramsViewController> self(this);
    remove->addTarget(ControlEvent::TouchUpInside, [self](Control* sender) {
        if (self)
            self->removeFavoritePgm(qobject_cast<Button*>(sender));
    });
    tile->addSubview(remove);
    tile->progressView()->setHidden(true);
    tile->detailButton()->setHidden(false);
    // The tips view is taken out of the tile and deleted once control returns to the event loop.
    tile->tipsView()->removeFromSuperview();
    tile->tipsView()->deleteLater();
    // Both the remote-control button and the detail button open the programme's detail.
    for (Button* opener : {tile->rcButton(), tile->detailButton()}) {
        opener->addTarget(ControlEvent::TouchUpInside, [self](Control* sender) {
            if (self)
                self->showLivePgmDetial(qobject_cast<Button*>(sender));
        });
    }
    return tile;
}

void OrderProgramsViewController::updateOrderPgmItemViewCell(TableViewCell* cell, const IndexPath& indexPath)
{
    const int count = int(m_marrOrderPgms.size());
    const int lastRow = numberOfTabLine(count, kTilesPerRow) - 1;
    for (int i = 0; i < kTilesPerRow; ++i) {
        auto* tile = qobject_cast<PGMItemView*>(cell->contentView()->viewWithTag(kTileTagBase + i));
        if (!tile)
            continue;
        // Cells are reused, so a tile hidden for an earlier short row is shown again first.
        tile->setHidden(false);
        const int index = kTilesPerRow * indexPath.row + i;
        if (i > 0 && indexPath.row == lastRow && count <= index) {
            tile->setHidden(true);
            continue;
        }
        // Any slot past the end of the list stays hidden. With 7 programmes, row 2 shows index 6
        // and hides slots for 7 and 8.
        if (index >= count) {
            tile->setHidden(true);
            continue;
        }
        configOrderPmgItemView(tile, *m_marrOrderPgms.at(index));
        // This index is what removeFavoritePgm and showLivePgmDetial read back. It holds only
        // until the list changes, which is why every removal reloads the table.
        tile->titleLabel()->setTag(index);
        if (View* remove = tile->viewWithTag(kTileTagBase + i + kDeleteTagOffset))
            remove->setHidden(!isEditing());
    }
}

void OrderProgramsViewController::configOrderPmgItemView(PGMItemView* tile, const OrderedLivPgm& program)
{
    tile->titleLabel()->setText(program.pgm_name());
    tile->logoView()->setImageWithUrl(QUrl(program.channel_icon()), ImageView::imageNamed(QString::fromLatin1(kLogoPlaceholder)));
    tile->timeLabel()->setText(tileTime(program.broadcast_time()));
    const QRectF time = tile->timeLabel()->frame();
    // The time label keeps its origin and height but spans the tile's width less 10 points.
    tile->timeLabel()->setFrame(QRectF(time.topLeft(), QSizeF(tile->frame().width() - kTimeInset, time.height())));
    tile->imageView()->setImageWithUrl(QUrl(program.pgm_imgSrc()));
}

PGMItemView* OrderProgramsViewController::tileAt(int index) const
{
    if (!m_mainTabView)
        return nullptr;
    // Index 4 maps to row 1, slot 1, the tile tagged 10001.
    TableViewCell* cell = m_mainTabView->cellForRow(IndexPath::forRow(index / kTilesPerRow, 0));
    return cell ? qobject_cast<PGMItemView*>(cell->contentView()->viewWithTag(kTileTagBase + index % kTilesPerRow)) : nullptr;
}

void OrderProgramsViewController::removeFavoritePgm(Button* sender)
{
    // The delete button sits directly on its tile, so its superview is the tile.
    auto* tile = sender ? qobject_cast<PGMItemView*>(sender->superview()) : nullptr;
    if (!tile)
        return;
    const int index = tile->titleLabel()->tag();
    // Guards against a tag left over from a reused or stale tile.
    if (index < 0 || index >= m_marrOrderPgms.size())
        return;
    const OrderedLivPgmPtr program = m_marrOrderPgms.at(index);
    const qint64 pid = program->pid();
    const qint64 cid = program->cid();
    // The reminders go first, then the row, both or neither: the user must not be told a
    // reservation is gone that comes back (or still reminds) at the next start.
    const std::optional<QList<LocalNotification>> cancelled = removeOrderPgmFromLocalNotificatonForPid(pid, cid);
    if (!cancelled) {
        CXHudView::showErrorMessage(localizedString(kDeleteFailed));
        return;
    }
    if (!DBHelper::instance().deleteOneOrderLivePgmWithPid(pid, cid)) {
        // The row stays, so the reminders cancelled for it are scheduled again before the failure
        // is shown.
        DetailsSetting::scheduleAgain(*cancelled);
        CXHudView::showErrorMessage(localizedString(kDeleteFailed));
        return;
    }
    m_marrOrderPgms.removeAt(index);
    // Removing the last reservation hides any remaining delete buttons, and updateEditingVisible
    // then leaves edit mode and drops the edit button.
    if (m_marrOrderPgms.isEmpty())
        editCurrentTab(true);
    updateEditingVisible();
    m_mainTabView->reloadData();
}

std::optional<QList<LocalNotification>> OrderProgramsViewController::removeOrderPgmFromLocalNotificatonForPid(qint64 pid, qint64 cid)
{
    return DetailsSetting::cancelReminders(pid, cid);
}

void OrderProgramsViewController::showLivePgmDetial(Button* sender)
{
    // While editing, taps on a tile open nothing, so a missed delete tap does not navigate away.
    if (isEditing())
        return;
    auto* tile = sender ? qobject_cast<PGMItemView*>(sender->superview()) : nullptr;
    if (!tile)
        return;
    const int index = tile->titleLabel()->tag();
    if (index < 0 || index >= m_marrOrderPgms.size())
        return;
    const OrderedLivPgm& program = *m_marrOrderPgms.at(index);
    ProgrammeDetailRegistry::Request request;
    request.channel.cid = quint64(program.cid());
    request.channel.name = program.channel_name();
    request.channel.icon = program.channel_icon();
    // The stored control id is text; QString::toULongLong gives 0 when it is not a number.
    request.channel.controlId = program.channel_controlId().toULongLong();
    request.channel.pid = quint64(program.pid());
    request.channel.epgId = quint64(program.epgId());
    request.channel.curPGMName = program.pgm_name();
    request.channel.curPGMTime = program.broadcast_time();
    ProgrammeDetailRegistry::instance().pushDetailViewController(this, request, true);
}

void OrderProgramsViewController::showMessageOnTableView(const QString& message)
{
    // Made once and then reused; only its text and frame change on later calls.
    if (!m_messageLabel) {
        m_messageLabel = new Label(QRectF(0, 0, ScreenMetrics::kNarrowDesignWidth, kMessageHeight));
        m_messageLabel->setName(QStringLiteral("messageLabel"));
        m_messageLabel->setBackgroundColor(Qt::transparent);
        m_messageLabel->setTextAlignment(Qt::AlignCenter);
        m_messageLabel->setTextColor(Qt::white);
        m_messageLabel->setNumberOfLines(0);
        m_messageLabel->setFont(systemFont(kMessageFontSize));
        m_messageLabel->setAdjustsFontSizeToFitWidth(true);
        // Lets the 14-point font shrink to 12 points (a factor of 12/14) to fit the width.
        m_messageLabel->setMinimumScaleFactor(kMessageMinimumFontSize / kMessageFontSize);
    }
    m_messageLabel->setText(message);
    // The creation frame is replaced by one spanning the table's current width, 40 points down.
    m_messageLabel->setFrame(QRectF(0, kMessageTop, m_mainTabView->bounds().width(), kMessageHeight));
    m_messageLabel->setHidden(false);
    m_mainTabView->addSubview(m_messageLabel);
}

void OrderProgramsViewController::removeMessageView()
{
    if (m_messageLabel)
        m_messageLabel->removeFromSuperview();
}
