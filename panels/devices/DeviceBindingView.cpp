/*
 * Builds the overlay that picks a TV remote to bind. The constructor loads the TV remotes once,
 * adds the title, then builds either a table with a confirm button or an explanatory label when
 * there are none. Every row's cell is made up front by createCell and kept in m_marrCells, so the
 * data source only hands cells back by row. A tap on a mark or on a row goes through selectedTV,
 * which leaves one mark selected and records that row's local id. The confirm button passes that
 * id to the finished block.
 */
#include "panels/devices/DeviceBindingView.h"

#include "engine/RemoteDevice.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TableViewCell.h"

#include <QPixmap>

namespace {

const QColor kBackground(0, 57, 106, int(0.9 * 255));
const QColor kTitleBackground(0, 0, 0, int(0.2 * 255));
const QColor kFadedWhite(255, 255, 255, int(0.5 * 255));
const QColor kConfirmBorder(255, 255, 255, int(0.25 * 255));
const QColor kConfirmHighlight(31, 175, 239);
constexpr auto kCellIdentifier = "SelectedCell";
constexpr qreal kTitleHeight = 39;
constexpr qreal kListTop = 49;
constexpr qreal kListBottomSpace = 109 - kListTop; // the list is the height minus 109 high
constexpr qreal kConfirmWidth = 67;
constexpr qreal kConfirmHeight = 32;
constexpr qreal kConfirmGap = 6;
constexpr qreal kMarkLeft = 18;
constexpr qreal kMarkSide = 26;
constexpr qreal kNameLeft = 58;
constexpr qreal kNameHeight = 25;
constexpr qreal kSmallFont = 12;
constexpr qreal kNameFont = 14;

} // namespace

DeviceBindingView::DeviceBindingView(const QRectF& frame)
    : View(frame)
{
    setName(QStringLiteral("bindingView"));
    setBackgroundColor(kBackground);
    m_marrDevice = RemoteDevice::loadAllTV();

    const qreal width = frame.width();
    m_titleLabel = new Label(QRectF(0, 0, width, kTitleHeight));
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setBackgroundColor(kTitleBackground);
    m_titleLabel->setNumberOfLines(1);
    m_titleLabel->setText(QString::fromUtf8(kTitle));
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setFont(systemFont(kSmallFont));
    m_titleLabel->setTextAlignment(Qt::AlignHCenter);
    addSubview(m_titleLabel);

    // Only one branch runs: with no TV remotes the table and confirm button stay null, and
    // otherwise the empty label stays null.
    if (m_marrDevice.isEmpty())
        buildEmptyText();
    else
        buildList();
}

void DeviceBindingView::buildList()
{
    const qreal width = frame().width();
    const qreal height = frame().height();
    // The list sits between the title band and a 60-point strip for the button. For a 400-point
    // frame it is 400 - 49 - 60 = 291 high, and the button spans 346 to 378.
    const qreal listHeight = height - kListTop - kListBottomSpace;
    // The table must exist before createCell runs below, because createCell only adds cells to the
    // table when m_tableView is set.
    m_tableView = new TableView(QRectF(0, kListTop, width, listHeight));
    m_tableView->setName(QStringLiteral("tableView"));
    m_tableView->setSeparatorHidden(true);
    m_tableView->setBackgroundColor(Qt::transparent);
    addSubview(m_tableView);
    // Cells are made in device order before the data source is set, so reloadData finds all of
    // them. Row n's mark gets tag n.
    for (int row = 0; row < m_marrDevice.size(); ++row)
        m_marrCells.append(createCell(row));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();

    // The button is centred horizontally and placed 6 points below the list's bottom edge.
    m_confirmButton = new Button(QRectF((width - kConfirmWidth) / 2, kListTop + listHeight + kConfirmGap, kConfirmWidth,
                                        kConfirmHeight));
    m_confirmButton->setName(QStringLiteral("confirmButton"));
    m_confirmButton->setTitle(QString::fromUtf8(kConfirmTitle));
    m_confirmButton->setTitleColor(Qt::white);
    m_confirmButton->titleLabel()->setFont(systemFont(kSmallFont));
    m_confirmButton->setClipsToBounds(true);
    m_confirmButton->setCornerRadius(kConfirmHeight / 2);
    // One device pixel wide, whatever the screen's scale.
    m_confirmButton->setBorderWidth(1.0 / AppInfo::instance().screenScale());
    m_confirmButton->setBorderColor(kConfirmBorder);
    // A one-pixel pixmap filled with the highlight colour is used as the pressed background.
    QPixmap pressed(1, 1);
    pressed.fill(kConfirmHighlight);
    m_confirmButton->setBackgroundImage(pressed, ControlState::Highlighted);
    m_confirmButton->addTarget(ControlEvent::TouchUpInside,
                               [this](Control* sender) { saveBinding(qobject_cast<Button*>(sender)); });
    addSubview(m_confirmButton);
}

void DeviceBindingView::buildEmptyText()
{
    const qreal width = frame().width();
    // The label covers the middle four fifths of the width, from under the title to the bottom.
    // For a 300-point frame it starts at x 30 and is 240 wide.
    m_emptyLabel = new Label(QRectF(width / 10, kTitleHeight, width * 4 / 5, frame().height() - kTitleHeight));
    m_emptyLabel->setName(QStringLiteral("emptyLabel"));
    m_emptyLabel->setBackgroundColor(Qt::transparent);
    m_emptyLabel->setNumberOfLines(0);
    m_emptyLabel->setText(QString::fromUtf8(kNoTvText));
    m_emptyLabel->setTextColor(kFadedWhite);
    m_emptyLabel->setFont(systemFont(kSmallFont));
    addSubview(m_emptyLabel);
}

TableViewCell* DeviceBindingView::createCell(int row)
{
    auto* cell = new TableViewCell(TableViewCell::Style::Default, QString::fromLatin1(kCellIdentifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    // The mark is 26 points square at x 18, and the name starts at x 58. Both sit at the top of
    // the cell's content.
    auto* mark = new Button(QRectF(kMarkLeft, 0, kMarkSide, kMarkSide));
    mark->setName(QStringLiteral("markButton"));
    mark->setImage(ImageView::imageNamed(QString::fromLatin1(kMarkImage)));
    mark->setImage(ImageView::imageNamed(QString::fromLatin1(kMarkedImage)), ControlState::Selected);
    // selectedTV reads this tag back to find the device.
    mark->setTag(row);
    mark->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { selectedTV(qobject_cast<Button*>(sender)); });
    cell->contentView()->addSubview(mark);
    // Marks are kept in row order, so didSelectRow can find a row's mark by its index.
    m_marrSelectedButtons.append(mark);
    auto* name = new Label(QRectF(kNameLeft, 0, frame().width() - kNameLeft, kNameHeight));
    name->setName(QStringLiteral("nameLabel"));
    name->setBackgroundColor(Qt::transparent);
    name->setNumberOfLines(1);
    name->setText(m_marrDevice.at(row)->displayName());
    name->setTextColor(SystemColors::secondaryTextOnGround());
    name->setFont(systemFont(kNameFont));
    cell->contentView()->addSubview(name);
    // The table owns every prepared cell, also those not yet scrolled into view.
    if (m_tableView) {
        m_tableView->addSubview(cell);
        cell->setHidden(true);
    }
    return cell;
}

// The guarded pointers are copied into plain ones, so a mark that has been destroyed comes out as
// null.
QList<Button*> DeviceBindingView::selectedButtons() const
{
    QList<Button*> buttons;
    for (const auto& button : m_marrSelectedButtons)
        buttons.append(button);
    return buttons;
}

void DeviceBindingView::selectedTV(Button* mark)
{
    if (!mark)
        return;
    // Every mark is cleared first, skipping destroyed ones, so at most one stays selected.
    for (const auto& button : std::as_const(m_marrSelectedButtons)) {
        if (button)
            button->setSelected(false);
    }
    mark->setSelected(true);
    const int row = mark->tag();
    // A tag outside the device list still selects the mark but keeps the earlier id.
    if (row >= 0 && row < m_marrDevice.size())
        m_bindingDeviceId = m_marrDevice.at(row)->localDevice_id();
}

void DeviceBindingView::saveBinding(Button*)
{
    // With no block set, confirming does nothing. When nothing was marked, the block gets the
    // default, empty id.
    if (m_finishedBindingBlock)
        m_finishedBindingBlock(m_bindingDeviceId);
}

int DeviceBindingView::numberOfRows(TableView*, int)
{
    return int(m_marrCells.size());
}

TableViewCell* DeviceBindingView::cellForRow(TableView*, const IndexPath& indexPath)
{
    // value() gives null for a row past the prepared cells.
    return m_marrCells.value(indexPath.row);
}

void DeviceBindingView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // The table's own selection is cleared at once, because the mark shows the choice. selectedTV
    // ignores the null it gets for a row that has no mark.
    tableView->deselectRow(indexPath, false);
    selectedTV(m_marrSelectedButtons.value(indexPath.row));
}
