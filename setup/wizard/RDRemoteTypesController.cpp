/*
 * Builds the accessory-kind step. loadView creates the grid, the description label and the two
 * foot buttons, and layoutViews places them from the screen width and the bar's bottom on each
 * layout pass and each appearance. viewDidLoad fills m_rcSystemList from the stored schemes, shows
 * them, highlights the first square and then asks the server for the list; handleSystemList swaps
 * in the server's list only when its version is higher. The grid reads m_rcSystemList through the
 * data source methods, and highlightCellAtIndexPath keeps the single selection, its background,
 * the description and m_shopURL in step.
 */
#include "setup/wizard/RDRemoteTypesController.h"

#include "helpers/AppConfigure.h"
#include "kit/ScreenMetrics.h"
#include "data/records/JsonLenient.h"
#include "engine/ConnectScheme.h"
#include "engine/RDConnectionManager.h"
#include "engine/screens/CorvexSDK.h"
#include "engine/screens/RDRemoteTypeCell.h"
#include "engine/screens/SoundOutputDevices.h"
#include "panels/home/RCTitleView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <QUrl>

namespace {

// Used for the grid's outer border and for every cell's border, both drawn at hairline width.
const QColor kLineColor(255, 255, 255, 26);     // white at 10 %
const QColor kSelectedColor(255, 255, 255, 51); // white at 20 %
const QColor kButtonBorder(255, 255, 255, 84);  // white at 33 %
// Button titles go through localizedString before they are shown.
constexpr auto kShopTitle = "去购买";
constexpr auto kNextTitle = "下一步";
constexpr qreal kSideMargin = 20;
constexpr qreal kDescTop = 16;
constexpr qreal kDescHeight = 64;
constexpr qreal kDescFont = 14;
constexpr qreal kButtonHeight = 44;
constexpr qreal kButtonGap = 12;
constexpr qreal kBottomMargin = 24;
constexpr qreal kCellFont = 14;

// Both layoutViews and sizeForItem size the squares from this width, so the grid frame and its
// cells use the same side.
qreal screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

// One device pixel in points.
qreal hairline()
{
    // A scale of 2 gives 0.5 points and a scale of 3 gives about 0.33; a zero or negative scale
    // falls back to one point.
    const double scale = AppInfo::instance().screenScale();
    return scale > 0 ? 1.0 / scale : 1.0;
}

} // namespace

RDRemoteTypesController::RDRemoteTypesController(QObject* parent)
    : WizardStep(QString::fromLatin1(kHelpPage), StepBar::FlowLook, parent)
{
}

RDRemoteTypesController::~RDRemoteTypesController() = default;

// With W = 375 the side is 376 / 3 ≈ 125.33, so three squares span 376 points.
qreal RDRemoteTypesController::cellSide(qreal w)
{
    return (w + 1) / 3;
}

// ---- Building

void RDRemoteTypesController::loadView()
{
    BaseViewController::loadView();
    setExtendsUnderTopBar(true);
    view()->setName(QString::fromLatin1(kNibName));
    // The backdrop view is kept in m_background.
    m_background = ScreenMetrics::addBackdrop(view());
    buildGrid();
    buildDescription();
    buildButtons();
}

void RDRemoteTypesController::buildGrid()
{
    m_collectionView = new CollectionView();
    m_collectionView->setName(QStringLiteral("collectionView"));
    m_collectionView->registerCell(QString::fromLatin1(RDRemoteTypeCell::kIdentifier), [] { return new RDRemoteTypeCell(); });
    // The controller is both data source and delegate, so the grid's places, cells and taps all go
    // through the methods below.
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->setBorderColor(kLineColor);
    m_collectionView->setBorderWidth(hairline());
    view()->addSubview(m_collectionView);
}

void RDRemoteTypesController::buildDescription()
{
    m_descLabel = new Label();
    m_descLabel->setName(QStringLiteral("descLabel"));
    m_descLabel->setTextColor(Qt::white);
    m_descLabel->setFont(systemFont(kDescFont));
    m_descLabel->setNumberOfLines(0);
    m_descLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    view()->addSubview(m_descLabel);
}

void RDRemoteTypesController::buildButtons()
{
    // The shop button sits above the next button; both get their frames only in layoutViews.
    m_shopButton = WizardStepConventions::footButton(FootButton::Shop, localizedString(kShopTitle), kButtonHeight);
    m_shopButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { shopAction(); });
    view()->addSubview(m_shopButton);

    m_nextButton = WizardStepConventions::footButton(FootButton::Next, localizedString(kNextTitle), kButtonHeight);
    m_nextButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { nextButtonClick(); });
    view()->addSubview(m_nextButton);
}

void RDRemoteTypesController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    // Layout can be requested before the view exists, and layoutViews reads view()->bounds().
    if (isViewLoaded())
        layoutViews();
}

void RDRemoteTypesController::layoutViews()
{
    const QRectF area = view()->bounds();
    const qreal w = screenWidth();
    NavigationController* navigation = navigationController();
    // The grid starts under a shown bar: with a bar whose bottom is at 64, the grid's top is 64;
    // with a hidden bar or no navigation controller it is 0.
    const qreal top = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().bottom() : 0;
    // Three squares of (W + 1) / 3 fill one more point than the screen: the grid sits half a
    // point out on each side, so its outer borders fall on the screen's edges.
    const qreal side = cellSide(w);
    if (m_collectionView)
        m_collectionView->setFrame(QRectF(-0.5, top, 3 * side, 2 * side));
    // Example: top 64 and side 125.33 put the description at 64 + 250.67 + 16 = 330.67, under the
    // two rows of squares.
    const qreal descTop = top + 2 * side + kDescTop;
    if (m_descLabel)
        m_descLabel->setFrame(QRectF(kSideMargin, descTop, area.width() - 2 * kSideMargin, kDescHeight));
    // The buttons hang from the bottom: in a view 667 high the next button starts at 667 − 24 − 44
    // = 599 and the shop button at 599 − 12 − 44 = 543.
    const qreal nextTop = area.height() - kBottomMargin - kButtonHeight;
    if (m_nextButton)
        m_nextButton->setFrame(QRectF(kSideMargin, nextTop, area.width() - 2 * kSideMargin, kButtonHeight));
    if (m_shopButton)
        m_shopButton->setFrame(QRectF(kSideMargin, nextTop - kButtonGap - kButtonHeight, area.width() - 2 * kSideMargin, kButtonHeight));
}

void RDRemoteTypesController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The stored schemes are read first, so the grid shows kinds at once and handleSystemList can
    // compare versions against them.
    m_rcSystemList = ConnectScheme::fetchSchemeList();
    conventions().install(localizedString(kTitle));
    if (Button* help = helpButton())
        help->setBorderColor(kButtonBorder);
    layoutViews();
    m_collectionView->reloadData();
    // On an empty stored list this only selects the first place; the description stays empty until
    // a list arrives.
    highlightCellAtIndexPath(0);
    // The request comes last, so its answer finds the grid and label already built.
    requestRemoteControlSystemList();
}

void RDRemoteTypesController::viewWillAppear(bool animated)
{
    WizardStep::viewWillAppear(animated);
    // WizardStep::viewWillAppear has just shown the bar with the flow look, so the grid's top is
    // recomputed from the bar's bottom.
    layoutViews();
}

void RDRemoteTypesController::viewDidDisappear(bool animated)
{
    WizardStep::viewDidDisappear(animated);
    // Popped, not covered by the next step: this screen's own request ends, nobody else's.
    if (conventions().hasLeftStack())
        CXRequestHelper::cancelRequest(m_request);
}

// ---- Actions

void RDRemoteTypesController::helpButtonClick()
{
    helpAction();
}

void RDRemoteTypesController::shopAction()
{
    // Without a shop link the tap does nothing; pushBrowser still refuses any address that is not
    // http(s) with a host.
    if (!m_shopURL.isEmpty())
        conventions().pushBrowser(m_shopURL);
}

void RDRemoteTypesController::nextButtonClick()
{
    CorvexSDK::showDeviceTypeIn(navigationController());
}

void RDRemoteTypesController::deviceDidConnect()
{
    // Replaces the base step's reaction, which only sets the dot: here the dot is set and the step
    // moves straight on to the device type step.
    updateConnectState(true);
    nextButtonClick();
}

// ---- Refresh

void RDRemoteTypesController::requestRemoteControlSystemList()
{
    // The answer can arrive after the screen is gone; the guarded pointer turns that answer into a
    // no-op.
    QPointer<RDRemoteTypesController> self(this);
    m_request = CXRequestHelper::requestHelper().requestRemoteControlSystemList(
        AppConfigure::appid(), [self](const QJsonValue& answer, const std::optional<HTTPError>&) {
            if (self)
                self->handleSystemList(answer);
        });
}

void RDRemoteTypesController::handleSystemList(const QJsonValue& answer)
{
    // An empty stored list counts as version −1, so any server version of 0 or more reads as
    // newer; with stored version 3, a server version of 3 is dropped and 4 is saved.
    const qint64 storedVersion = m_rcSystemList.isEmpty() ? -1 : m_rcSystemList.first()->version();
    const qint64 serverVersion = answer.isObject() ? JsonLenient::int64Value(answer[QStringLiteral("version")]) : 0;
    // Equal is not newer; a failed request reads as version 0, errors are dropped silently.
    if (serverVersion <= storedVersion)
        return;
    ConnectScheme::saveWithBigDictionary(answer.isObject() ? answer : QJsonValue());
    // Read before the refetch, to tell a first fill apart from a replacement.
    const bool hadKinds = !m_rcSystemList.isEmpty();
    m_rcSystemList = ConnectScheme::fetchSchemeList();
    // The selection is taken before reloadData and applied again after it, so the description and
    // shop link are read from the new kind at the same place.
    const QList<IndexPath> selected = m_collectionView ? m_collectionView->indexPathsForSelectedItems() : QList<IndexPath>();
    if (m_collectionView)
        m_collectionView->reloadData();
    // Only reloads caused by a newer server list are counted; the one in viewDidLoad is not.
    ++m_reloads;
    // A first fill highlights the first square; otherwise the square that was selected keeps its
    // highlight, and if none was selected nothing is highlighted.
    if (!hadKinds)
        highlightCellAtIndexPath(0);
    else if (!selected.isEmpty())
        highlightCellAtIndexPath(selected.first().item());
}

// ---- Grid

int RDRemoteTypesController::numberOfItems(CollectionView*, int)
{
    // The grid always has six places, whatever the list holds; places past the last kind stay
    // empty.
    return kItemCount;
}

CollectionViewCell* RDRemoteTypesController::cellForItem(CollectionView* collectionView, const IndexPath& indexPath)
{
    // The cast holds because buildGrid registered only RDRemoteTypeCell under this identifier.
    auto* cell = static_cast<RDRemoteTypeCell*>(collectionView->dequeueReusableCell(QString::fromLatin1(RDRemoteTypeCell::kIdentifier), indexPath));
    cell->setBorderColor(kLineColor);
    cell->setBorderWidth(hairline());
    // A reused cell forgets its kind first, a picture still loading included.
    cell->titleLabel()->setText(QString());
    cell->titleLabel()->setTextColor(Qt::white);
    cell->titleLabel()->setFont(systemFont(kCellFont));
    cell->iconView()->setImageWithUrl(QUrl());
    const int item = indexPath.item();
    // The grid keeps its places past the last kind; an empty place shows no picture frame.
    cell->iconView()->setHidden(item >= m_rcSystemList.size());
    if (item < m_rcSystemList.size()) {
        const auto& kind = m_rcSystemList.at(item);
        // An invalid or empty picture address leaves the icon cleared by the reset above.
        const QUrl picture(kind->picURL());
        if (picture.isValid() && !picture.isEmpty())
            cell->iconView()->setImageWithUrl(picture);
        cell->titleLabel()->setText(kind->name());
    }
    // A reused cell may carry another place's background, so the colour is always set from the
    // grid's current selection.
    const bool selected = collectionView->indexPathsForSelectedItems().contains(indexPath);
    cell->contentView()->setBackgroundColor(selected ? kSelectedColor : QColor(Qt::transparent));
    return cell;
}

std::optional<QSizeF> RDRemoteTypesController::sizeForItem(CollectionView*, const IndexPath&)
{
    // Square cells of the same side as in layoutViews.
    const qreal side = cellSide(screenWidth());
    return QSizeF(side, side);
}

std::optional<qreal> RDRemoteTypesController::minimumLineSpacing(CollectionView*, int)
{
    // Zero gaps make three squares fill the grid's 3 × side width and two rows its 2 × side
    // height.
    return 0;
}

std::optional<qreal> RDRemoteTypesController::minimumInteritemSpacing(CollectionView*, int)
{
    return 0;
}

bool RDRemoteTypesController::shouldSelectItem(CollectionView*, const IndexPath& indexPath)
{
    // Empty places beyond the list cannot be selected.
    return indexPath.item() >= 0 && indexPath.item() < m_rcSystemList.size();
}

void RDRemoteTypesController::didSelectItem(CollectionView*, const IndexPath& indexPath)
{
    // The square is highlighted and the description updated before any connection is started.
    highlightCellAtIndexPath(indexPath.item());
    // With something in the headphone jack the kind tapped is the one plugged in: it connects, as
    // in the accessory chooser, and the step moves on. Without, the kinds are only read about.
    if (RDConnectionManager::sharedManager().plugIn() && indexPath.item() >= 0 && indexPath.item() < m_rcSystemList.size())
        SoundOutputDevices::connectAccessory(int(m_rcSystemList.at(indexPath.item())->drive()));
}

void RDRemoteTypesController::highlightCellAtIndexPath(int item)
{
    if (!m_collectionView)
        return;
    // The grid has a single section, 0.
    const IndexPath path = IndexPath::forItem(item, 0);
    // Any other selected place is deselected, so at most one item stays selected.
    for (const IndexPath& other : m_collectionView->indexPathsForSelectedItems()) {
        if (other != path)
            m_collectionView->deselectItem(other);
    }
    // Only one square shows the selection: the grid deselects the others before it reports.
    for (CollectionViewCell* cell : m_collectionView->visibleCells()) {
        const auto at = m_collectionView->indexPathForCell(cell);
        if (at && *at != path)
            cancelHilightAtIndexPath(at->item());
    }
    // The place is selected even past the list's end; only a real kind gets the background, the
    // description and the shop link below.
    m_collectionView->selectItem(path);
    if (item < 0 || item >= m_rcSystemList.size())
        return;
    if (CollectionViewCell* cell = m_collectionView->cellForItem(path))
        cell->contentView()->setBackgroundColor(kSelectedColor);
    const auto& kind = m_rcSystemList.at(item);
    // The description and the shop link always follow the highlighted kind; shopAction reads
    // m_shopURL later.
    m_descLabel->setText(kind->desc());
    m_shopURL = kind->itemURL();
}

void RDRemoteTypesController::cancelHilightAtIndexPath(int item)
{
    if (!m_collectionView)
        return;
    // Only a visible cell is recoloured; a cell made later takes its colour from the selection in
    // cellForItem.
    if (CollectionViewCell* cell = m_collectionView->cellForItem(IndexPath::forItem(item, 0)))
        cell->contentView()->setBackgroundColor(Qt::transparent);
}
