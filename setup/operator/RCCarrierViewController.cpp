/*
 * Drives the operator chooser screen. The first segment locates the phone's city, asks the content
 * server for that city's operators and lists them under the city row. The second segment embeds
 * the all-cities chooser, made on first use and laid over the same area. The choice that counts is
 * the one in the segment on top. In update mode, confirm hands it as a ProviderModel to the update
 * handler and pops the screen. Operator requests are numbered so only the latest answer counts,
 * and a failed answer shows a notice whose retry asks again for the same city.
 */
#include "setup/operator/RCCarrierViewController.h"

#include "kit/HudView.h"
#include "kit/PageNoticeView.h"
#include "kit/ScreenMetrics.h"
#include "data/RequestHelper.h"
#include "platform/core/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "setup/operator/CoreLocationManager.h"
#include "setup/operator/LocationSelectViewController.h"
#include "setup/operator/OperatorSelectedCell.h"
#include "setup/wizard/WizardStepConventions.h"

#include <QPointer>

namespace {

const QColor kLineColor(255, 255, 255, 38);    // white at 15 %
const QColor kHeaderColor(255, 255, 255, 171); // white at 67 %
// Alpha 102 of 255 is 40 %, for the confirm title while it is disabled.
const QColor kDisabledTitle(255, 255, 255, 102);
// Alpha 84 of 255 is about 33 %, for the outlines of the confirm and help buttons.
const QColor kButtonBorder(255, 255, 255, 84);
// Fills the highlighted confirm button and tints the segmented control.
const QColor kConfirmHighlight(31, 175, 239);
constexpr auto kBackImage = "btn_back_arrow";
constexpr auto kLocationImage = "icon_location";
constexpr auto kHeaderFont = "HelveticaNeue-Thin";
constexpr auto kHelpTitle = "帮助";

constexpr qreal kHeaderFontSize = 16;
constexpr qreal kHeaderLabelLeft = 13;
constexpr qreal kHeaderLineWidth = 500;
constexpr qreal kCityRowHeight = 50;
constexpr qreal kLocateSize = 30;
constexpr qreal kSide = 13;
constexpr qreal kNextHeight = 44;
constexpr qreal kNextMargin = 20;
constexpr qreal kNextBottom = 15;
constexpr qreal kSegmentWidth = 170;
constexpr qreal kSegmentHeight = 29;
constexpr qreal kHelpWidth = 44;
constexpr qreal kHelpHeight = 26;
constexpr qreal kCityFontSize = 15;
constexpr qreal kNextFontSize = 17;
// The failure notice's top under the list's header.
constexpr qreal kNoticeTop = 30;

} // namespace

// The conventions object carries the help page key and is used by viewWillAppear and helpAction.
RCCarrierViewController::RCCarrierViewController(QObject* parent)
    : CXBaseViewController(parent)
    , m_conventions(new WizardStepConventions(this, QString::fromLatin1(kHelpPage)))
{
}

RCCarrierViewController::~RCCarrierViewController() = default;

qreal RCCarrierViewController::headerFontSize(qreal screenWidth)
{
    // Scales 16 points by the screen width against the wide design width, so a screen exactly that
    // wide keeps 16.
    return ScreenMetrics::scaled(kHeaderFontSize, screenWidth, ScreenMetrics::kWideDesignWidth);
}

void RCCarrierViewController::setUpdateMode(bool updateMode)
{
    // May be called before the view loads. The title is set here only if the button exists;
    // otherwise viewDidLoad sets it.
    m_updateMode = updateMode;
    if (m_nextButton && m_updateMode)
        m_nextButton->setTitle(localizedString(kConfirm));
}

// ---------------------------------------------------------------------------------------------
// Views

void RCCarrierViewController::loadView()
{
    CXBaseViewController::loadView();
    // Under the translucent bar, so the dark ground shows through it as on the setup steps.
    setExtendsUnderTopBar(true);
    view()->setName(QString::fromLatin1(kNibName));
    // Added first, so the content and the confirm button added after it lie above the backdrop.
    m_backgroundView = ScreenMetrics::addBackdrop(view());
    buildContent();
    buildNextButton();
}

void RCCarrierViewController::buildContent()
{
    m_contentView = new View();
    m_contentView->setName(QStringLiteral("contentView"));
    view()->addSubview(m_contentView);

    m_locateButton = new Button(QRectF(0, 0, kLocateSize, kLocateSize));
    m_locateButton->setName(QStringLiteral("locateButton"));
    m_locateButton->setImage(ImageView::imageNamed(QString::fromLatin1(kLocationImage)));
    m_locateButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { locate(); });
    m_contentView->addSubview(m_locateButton);

    m_cityLabel = new Label();
    m_cityLabel->setName(QStringLiteral("cityLabel"));
    m_cityLabel->setTextColor(Qt::white);
    m_cityLabel->setFont(systemFont(kCityFontSize));
    m_contentView->addSubview(m_cityLabel);

    m_tableView = new TableView();
    m_tableView->setName(QStringLiteral("tableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setRowHeight(kRowHeight);
    // cellForRow casts whatever the table dequeues to OperatorSelectedCell, and this factory is
    // what makes that cast succeed.
    m_tableView->registerCell(QString::fromLatin1(OperatorSelectedCell::kIdentifier), [] { return new OperatorSelectedCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_contentView->addSubview(m_tableView);
}

void RCCarrierViewController::buildHeader()
{
    // Built in viewDidLoad, after loadView has made m_tableView, because it ends by becoming that
    // table's header.
    m_headerView = new View(QRectF(0, 0, kHeaderWidth, kHeaderHeight));
    m_headerView->setName(QStringLiteral("headerView"));

    m_headerLabel = new Label(QRectF(kHeaderLabelLeft, 0, kHeaderWidth - kHeaderLabelLeft, kHeaderHeight));
    m_headerLabel->setName(QStringLiteral("headerLabel"));
    m_headerLabel->setText(localizedString(kHeaderTitle));
    m_headerLabel->setTextColor(kHeaderColor);
    m_headerView->addSubview(m_headerLabel);

    auto* line = new View(QRectF(0, kHeaderHeight - 1, kHeaderLineWidth, 1));
    line->setName(QStringLiteral("headerLine"));
    line->setBackgroundColor(kLineColor);
    m_headerView->addSubview(line);

    // Spins from here until the first operator answer, success or failure, stops it. Retry starts
    // it again.
    m_ai = new ActivityIndicatorView(ActivityIndicatorView::Style::White);
    m_ai->setName(QStringLiteral("ai"));
    m_ai->setHidesWhenStopped(true);
    m_headerView->addSubview(m_ai);
    m_ai->startAnimating();

    m_tableView->setTableHeaderView(m_headerView);
}

void RCCarrierViewController::buildNextButton()
{
    m_nextButton = new Button();
    m_nextButton->setName(QStringLiteral("nextButton"));
    m_nextButton->setTitleColor(Qt::white);
    m_nextButton->setTitleColor(kDisabledTitle, ControlState::Disabled);
    m_nextButton->titleLabel()->setFont(systemFont(kNextFontSize));
    m_nextButton->setBorderColor(kButtonBorder);
    m_nextButton->setBorderWidth(1);
    // Half the 44-point height, so the ends are fully round.
    m_nextButton->setCornerRadius(kNextHeight / 2);
    QPixmap highlight(1, 1);
    highlight.fill(kConfirmHighlight);
    // A one-pixel image of the highlight colour serves as the pressed background.
    m_nextButton->setBackgroundImage(highlight, ControlState::Highlighted);
    m_nextButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { next(); });
    view()->addSubview(m_nextButton);
}

void RCCarrierViewController::installBarItems()
{
    NavigationItem* item = navigationItem();
    QPointer<RCCarrierViewController> self(this);
    // The action goes through a QPointer, so a tap after the controller is gone does nothing.
    auto* backItem = new BarButtonItem(ImageView::imageNamed(QString::fromLatin1(kBackImage)), [self] {
        if (self)
            self->back();
    });
    backItem->setTintColor(Qt::white);
    item->setLeftBarButtonItem(backItem);

    m_helpButton = new Button(QRectF(0, 0, kHelpWidth, kHelpHeight));
    m_helpButton->setName(QStringLiteral("helpButton"));
    m_helpButton->setTitle(localizedString(kHelpTitle));
    m_helpButton->setTitleColor(Qt::white);
    m_helpButton->titleLabel()->setFont(systemFont(13));
    m_helpButton->setBorderColor(kButtonBorder);
    m_helpButton->setBorderWidth(1);
    m_helpButton->setCornerRadius(kHelpHeight / 2);
    m_helpButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { helpAction(); });
    item->setRightBarButtonItem(new BarButtonItem(m_helpButton));

    m_segment = new SegmentedControl({localizedString(kLocatedSegment), localizedString(kAllCitiesSegment)},
                                     QRectF(0, 0, kSegmentWidth, kSegmentHeight));
    m_segment->setName(QStringLiteral("segment"));
    m_segment->setTintColor(kConfirmHighlight); // the selected title is drawn white on the tint
    // Starts on the located segment. The all-cities chooser does not exist until segment 1 is
    // chosen.
    m_segment->setSelectedSegmentIndex(0);
    m_segment->addTarget(ControlEvent::ValueChanged, [this](Control*) { segmentedDidChange(); });
    item->setTitleView(m_segment);
}

void RCCarrierViewController::viewDidLoad()
{
    CXBaseViewController::viewDidLoad();
    installBarItems();
    m_tableView->setTableFooterView(new View());
    m_tableView->setSeparatorColor(kLineColor);
    // -1 means no row is chosen. Confirm stays disabled until a row is tapped or a saved operator
    // is found in the answer.
    m_selectedIndex = -1;
    m_nextButton->setEnabled(false);
    if (m_updateMode)
        m_nextButton->setTitle(localizedString(kConfirm));
    // The header comes before layoutViews so its label and indicator get their font and frames.
    // The location manager is made before locateCity, which uses it.
    buildHeader();
    layoutViews();
    m_coreLocationManager = new CoreLocationManager(this);
    locateCity();
}

void RCCarrierViewController::viewWillAppear(bool animated)
{
    CXBaseViewController::viewWillAppear(animated);
    m_conventions->willAppear();
    layoutViews();
}

void RCCarrierViewController::viewDidLayoutSubviews()
{
    CXBaseViewController::viewDidLayoutSubviews();
    layoutViews();
}

void RCCarrierViewController::layoutViews()
{
    // Reached from viewWillAppear, layout passes and showFailureNotice. It does nothing until
    // loadView has built the content.
    if (!isViewLoaded() || !m_contentView)
        return;
    const QRectF all = view()->bounds();
    NavigationController* navigation = navigationController();
    // The view extends under the bar, so content starts at the bar's bottom, for example 64, or at
    // 0 when the bar is hidden.
    const qreal top = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().bottom() : 0;
    // Example for a 320 by 568 view with the bar ending at 64: confirm sits at (20, 509, 280, 44),
    // and the content is 509 - 15 - 64 = 430 high.
    const qreal nextTop = all.height() - kNextBottom - kNextHeight;
    m_nextButton->setFrame(QRectF(kNextMargin, nextTop, all.width() - 2 * kNextMargin, kNextHeight));
    const QRectF content(0, top, all.width(), std::max<qreal>(0, nextTop - kNextBottom - top));
    m_contentView->setFrame(content);
    // Centred in the 50-point city row: (50 - 30) / 2 = 10. The label then starts at 13 + 30 + 8 =
    // 51 and, at width 320, is 256 wide.
    m_locateButton->setFrame(QRectF(kSide, (kCityRowHeight - kLocateSize) / 2, kLocateSize, kLocateSize));
    const qreal labelLeft = kSide + kLocateSize + 8;
    m_cityLabel->setFrame(QRectF(labelLeft, 0, std::max<qreal>(0, content.width() - labelLeft - kSide), kCityRowHeight));
    // The list fills the content under the city row, for example 430 - 50 = 380 points.
    m_tableView->setFrame(QRectF(0, kCityRowHeight, content.width(), std::max<qreal>(0, content.height() - kCityRowHeight)));
    if (m_failureNotice)
        m_failureNotice->setFrame(QRectF(0, kCityRowHeight + kHeaderHeight + kNoticeTop, content.width(), PageNoticeView::kHeight));
    if (m_headerLabel && all.width() > 0)
        m_headerLabel->setFont(fontWithName(QString::fromLatin1(kHeaderFont), headerFontSize(all.width())));
    if (m_ai) {
        // Centred on the screen's width, whatever the header's own width.
        const qreal size = ActivityIndicatorView::kSize;
        m_ai->setFrame(QRectF((all.width() - size) / 2, (kHeaderHeight - size) / 2, size, size));
    }
    // The all-cities chooser covers the first segment's area exactly.
    if (m_locationViewController && m_locationViewController->isViewLoaded())
        m_locationViewController->view()->setFrame(content);
}

// ---------------------------------------------------------------------------------------------
// Locating and the operators

void RCCarrierViewController::locateCity()
{
    QPointer<RCCarrierViewController> self(this);
    // Used on load and by the pin button. The callback writes the city label and always starts an
    // operator request.
    m_coreLocationManager->updatingLocation([self](const QString& city, const std::optional<QString>&) {
        if (!self)
            return;
        if (!city.isEmpty()) {
            self->m_cityLabel->setText(city);
            self->requestProviderWithCity(city);
        } else {
            // The label shows the failure text while the default operators load.
            self->m_cityLabel->setText(localizedString(kLocateFailed));
            self->requestProviderWithCity(QStringLiteral("")); // empty, not null: the default operators
        }
    });
}

void RCCarrierViewController::locate()
{
    // From now on, answers skip picking out the saved operator, because the user asked for a fresh
    // location.
    m_userLocate = true;
    m_cityLabel->setText(localizedString(kLocating));
    // Confirm stays off until a row of the coming list is chosen.
    m_nextButton->setEnabled(false);
    locateCity();
}

void RCCarrierViewController::requestProviderWithCity(const QString& city)
{
    // Only the answer carrying the latest number is used, so an older request that answers late is
    // ignored.
    const quint64 request = ++m_providerRequest;
    // Kept for the notice's retry. It may be empty, meaning the default operators.
    m_askedCity = city;
    // A notice from an earlier failure is hidden while this request runs.
    showFailureNotice(false);
    QPointer<RCCarrierViewController> self(this);
    RequestHelper::shareRequestHelper().requestProviderList(city, [self, request](const RequestAnswer& answer) {
        if (self)
            self->providersAnswered(request, answer);
    });
}

void RCCarrierViewController::providersAnswered(quint64 request, const RequestAnswer& answer)
{
    if (request != m_providerRequest)
        return;
    // A failure keeps the list from the last good answer and shows the notice over it.
    if (!answer.isArray()) {
        m_ai->stopAnimating();
        showFailureNotice(true);
        return;
    }
    m_dataArr = OperatorRecord::listFrom(answer.array());
    // Cleared because the old index pointed into the old list.
    m_selectedIndex = -1;
    // No operators here: the label keeps the city, the list is empty, nothing can be confirmed.
    if (!m_dataArr.isEmpty()) {
        const QString areaName = m_dataArr.first().areaName();
        if (areaName.isEmpty())
            m_cityLabel->setText(localizedString(kDefaultOperators).arg(areaName));
        // Only when the city came from the automatic locate and a current operator exists: the
        // first row whose id equals its prov_id is chosen and confirm is enabled. Example: prov_id
        // 7 against ids [3, 7, 9] chooses row 1.
        if (!m_userLocate && m_provider) {
            for (int i = 0; i < m_dataArr.size(); ++i) {
                if (m_dataArr.at(i).id() == m_provider->prov_id) {
                    m_selectedIndex = i;
                    m_nextButton->setEnabled(true);
                    break;
                }
            }
        }
    }
    m_tableView->reloadData();
    m_ai->stopAnimating();
}

void RCCarrierViewController::showFailureNotice(bool shown)
{
    if (!shown) {
        // Hidden, not removed, so a later failure reuses the same notice.
        if (m_failureNotice)
            m_failureNotice->setHidden(true);
        return;
    }
    if (!m_failureNotice) {
        QPointer<RCCarrierViewController> self(this);
        // Made on the first failure. Its retry restarts the indicator and asks again for the last
        // city asked.
        m_failureNotice = new PageNoticeView(QRectF(), localizedString(kLoadFailed), localizedString(kRetry), [self] {
            if (!self)
                return;
            self->m_ai->startAnimating();
            self->requestProviderWithCity(self->m_askedCity);
        });
        m_failureNotice->setName(QStringLiteral("operatorsFailure"));
        // Read on the chooser's dark ground.
        m_failureNotice->messageLabel()->setTextColor(Qt::white);
        m_contentView->addSubview(m_failureNotice);
    }
    m_failureNotice->setHidden(false);
    // Kept above the list, and laid out at once because layoutViews sets its frame.
    m_failureNotice->raise();
    layoutViews();
}

// ---------------------------------------------------------------------------------------------
// Segment 0's table

int RCCarrierViewController::numberOfRows(TableView*, int)
{
    // One row per operator of the last good answer. A failure leaves this count as it was.
    return int(m_dataArr.size());
}

TableViewCell* RCCarrierViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<OperatorSelectedCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(OperatorSelectedCell::kIdentifier), indexPath));
    // Null only if the dequeued cell is not an OperatorSelectedCell.
    if (!cell)
        return nullptr;
    const OperatorRecord& provider = m_dataArr.at(indexPath.row);
    cell->selectButton()->setTag(indexPath.row);
    // A reused cell carries the previous row's contents, so every field, including the name label
    // and highlight, is set on each call.
    cell->nameLabel()->setText(QString());
    cell->textLabel()->setText(provider.name());
    // The button's highlight marks only the row at m_selectedIndex.
    cell->selectButton()->setHighlighted(indexPath.row == m_selectedIndex);
    return cell;
}

std::optional<qreal> RCCarrierViewController::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

void RCCarrierViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_dataArr.size())
        return;
    m_selectedIndex = indexPath.row;
    // The city comes from the first operator's area name, not from the chosen operator's.
    const QString areaName = m_dataArr.first().areaName();
    const QString provider = m_dataArr.at(indexPath.row).name();
    m_cityLabel->setText(QString::fromLatin1(kChosenFormat).arg(areaName, provider));
    m_nextButton->setEnabled(true);
    // The table's own selection is cleared at once. The reload redraws every button so only the
    // new row is marked.
    tableView->deselectRow(indexPath, false);
    tableView->reloadData();
}

// ---------------------------------------------------------------------------------------------
// Segments, confirm, help and back

void RCCarrierViewController::segmentedDidChange()
{
    if (m_segment->selectedSegmentIndex() == 1) {
        // Made once. Its block stores the operator picked there and enables confirm. It is
        // attached with addChildViewController, then its view is added, then
        // didMoveToParentViewController runs. layoutViews then gives it the content's frame.
        if (!m_locationViewController) {
            m_locationViewController = new LocationSelectViewController();
            QPointer<RCCarrierViewController> self(this);
            m_locationViewController->setSelecteProviderBlock([self](const OperatorRecord& provider) {
                if (!self)
                    return;
                self->m_selectedProviderInAllCity = provider;
                self->m_nextButton->setEnabled(true);
            });
            addChildViewController(m_locationViewController);
            view()->addSubview(m_locationViewController->view());
            m_locationViewController->didMoveToParentViewController(this);
            layoutViews();
        }
        // Switching only hides the other segment's view, so each segment keeps its own list and
        // choice. The confirm button's state is not recomputed.
        m_contentView->setHidden(true);
        m_locationViewController->view()->setHidden(false);
        return;
    }
    m_contentView->setHidden(false);
    if (m_locationViewController)
        m_locationViewController->view()->setHidden(true);
}

std::optional<OperatorRecord> RCCarrierViewController::shownChoice() const
{
    // May be empty until an operator is picked in the all-cities chooser.
    if (m_segment && m_segment->selectedSegmentIndex() == 1)
        return m_selectedProviderInAllCity;
    if (m_selectedIndex >= 0 && m_selectedIndex < m_dataArr.size())
        return m_dataArr.at(m_selectedIndex);
    return std::nullopt;
}

void RCCarrierViewController::next()
{
    const std::optional<OperatorRecord> choice = shownChoice();
    // Confirm acts only in update mode, with a handler set and a choice made. Otherwise the tap
    // does nothing.
    if (!choice || !m_updateMode || !m_updateHandler)
        return;
    // The settings tab would keep an empty operator and download the table of operator 0.
    const std::optional<ProviderModel> provider = choice->provider();
    // provider() is empty for an incomplete record. Such an operator only raises a warning, and
    // the screen stays.
    if (!provider) {
        HudView::showWaring(localizedString(kIncompleteOperator));
        return;
    }
    // The handler is copied and the controller watched through a QPointer, so a handler that
    // replaces m_updateHandler or destroys the controller does not break the call or the pop.
    const UpdateHandler handler = m_updateHandler;
    QPointer<RCCarrierViewController> self(this);
    handler(*provider);
    if (self)
        self->back();
}

void RCCarrierViewController::helpAction()
{
    // The status bar is switched to its default style before the help action runs.
    Application::shared().setStatusBarStyle(StatusBarStyle::Default);
    m_conventions->helpAction();
}

void RCCarrierViewController::back()
{
    // Pops only when the controller sits in a navigation controller; otherwise back does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
