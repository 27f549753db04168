/*
 * Shows the accessory chooser: a dimmed overlay over the key window's root screen, holding a dark
 * panel with a grid of accessory kinds. The grid is read from the stored scheme list and refreshed
 * from the server each time the chooser is about to appear. In help mode, a tapped kind swaps the
 * grid for a scrolling help page with a buy button. In pick mode, tapping a kind connects that
 * accessory's drive at once and closes the overlay. When no kind can be listed, a notice and a
 * retry button take the grid's place. The grid, help page and notice share one area, and
 * applyListNotice and showHelp choose which one shows by hiding the others.
 */
#include "engine/screens/SoundOutputDevices.h"

#include "engine/CXHostSettings.h"
#include "engine/CXRequestHelper.h"
#include "engine/ConnectScheme.h"
#include "engine/RDConnectionManager.h"
#include "engine/screens/BrowserRegistry.h"
#include "engine/screens/EngineScreensLog.h"
#include "engine/screens/RDRemoteTypeCell.h"
#include "platform/audio/OutputVolume.h"
#include "platform/core/AppInfo.h"
#include "platform/core/LenientNumber.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <QFont>
#include <QJsonObject>
#include <QUrl>

namespace {

// The panel: centred, inset from the screen's sides, a title bar above the 3 x 2 grid.
constexpr qreal kPanelSideInset = 20;
constexpr qreal kTitleHeight = 44;
constexpr qreal kCornerRadius = 4;
constexpr qreal kDimAlpha = 0.35;
// Alpha of the white wash behind a selected cell.
constexpr qreal kSelectedAlpha = 0.2f;
constexpr qreal kCellTextAlpha = 0.75;
// The kinds' names stand on the dark panel: light text, well above 4.5 : 1.
const QColor kCellTitleColour(Qt::white);
constexpr int kCellFontSize = 12;
constexpr int kHelpFontSize = 14;
constexpr qreal kHelpMargin = 10;
constexpr qreal kHelpImageHeight = 90;
constexpr qreal kHelpLabelHeight = 50;
constexpr qreal kBuyButtonHeight = 36;
constexpr qreal kCloseButtonSize = 44;
constexpr qreal kRetryButtonWidth = 120;
constexpr int kNoticeFontSize = 15;

// The next three texts are passed through localizedString before display; the format's %@ is
// replaced by hand with the kind's name in showHelp.
constexpr auto kTitle = "请选择遥控配件";
constexpr auto kPluginTitleFormat = "请插入“%@”";
constexpr auto kBuyTitle = "购买";
constexpr auto kCloseTitle = "✕";
constexpr auto kRequestFailedText = "配件列表获取失败，请检查网络后重试";
constexpr auto kNoKindsText = "暂时没有可选的遥控配件";
constexpr auto kRetryTitle = "重试";

// Accepts only valid http or https URLs that have a host; the scheme is compared lower-cased, so
// upper-case schemes pass, while an https link with no host, or any other scheme, fails.
bool isWebAddress(const QString& text)
{
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

SoundOutputDevices::SoundOutputDevices() = default;

SoundOutputDevices::~SoundOutputDevices() = default;

// Each call builds a factory whose maker creates a fresh chooser, so no state carries over between
// instances made from different factories.
std::shared_ptr<AccessoryChooserFactory> SoundOutputDevices::factory()
{
    return std::make_shared<AccessoryChooserFactory>([] { return std::make_unique<SoundOutputDevices>(); });
}

void SoundOutputDevices::loadView()
{
    ViewController::loadView();
    View* root = view();
    root->setName(QStringLiteral("SoundOutputDevices"));

    auto* panel = new View();
    panel->setName(QStringLiteral("smallView"));
    panel->setBackgroundColor(QColor(40, 44, 52));
    root->addSubview(panel);
    m_smallView = panel;

    auto* title = new Label();
    title->setName(QStringLiteral("titleLabel"));
    title->setTextColor(Qt::white);
    title->setTextAlignment(Qt::AlignCenter);
    panel->addSubview(title);
    m_titleLabel = title;

    auto* close = new Button();
    close->setName(QStringLiteral("closeButton"));
    close->setTitle(QString::fromUtf8(kCloseTitle));
    close->setTitleColor(Qt::white);
    // Every control action holds the chooser through a QPointer, so a tap arriving after the
    // chooser is destroyed does nothing.
    QPointer<SoundOutputDevices> self(this);
    close->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (self)
            self->removeView();
    });
    panel->addSubview(close);
    m_closeButton = close;
    // Escape takes the overlay away as if no kind were chosen, in pick mode too (where it has no
    // close button): the next key sent without an accessory brings it back.
    BackNavigation::setBackAction(root, [self] {
        if (self)
            self->removeView();
    });

    // The grid and the help scroll view get the same frame in viewDidLayoutSubviews; only one of
    // them is visible at a time, chosen by hiding.
    auto* grid = new CollectionView();
    grid->setName(QStringLiteral("collectionView"));
    panel->addSubview(grid);
    m_collectionView = grid;

    auto* help = new ScrollView();
    help->setName(QStringLiteral("movableView"));
    help->setBackgroundColor(Qt::white);
    panel->addSubview(help);
    m_movableView = help;

    auto* helpImage = new ImageView();
    helpImage->setName(QStringLiteral("helpImage"));
    helpImage->setContentMode(ContentMode::ScaleAspectFit);
    help->addSubview(helpImage);
    m_helpImage = helpImage;

    auto* helpLabel = new Label();
    helpLabel->setName(QStringLiteral("helpLabel"));
    helpLabel->setNumberOfLines(0);
    help->addSubview(helpLabel);
    m_helpLabel = helpLabel;

    auto* buy = new Button();
    buy->setName(QStringLiteral("buyButton"));
    buy->setTitle(localizedString(QString::fromUtf8(kBuyTitle)));
    buy->setTitleColor(QColor(0, 122, 255));
    buy->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (self)
            self->buyButtonAction();
    });
    help->addSubview(buy);
    m_buyButton = buy;

    // The notice and retry button are built last, so they sit above the grid and help page in the
    // panel.
    buildNotice(panel);
}

void SoundOutputDevices::buildNotice(View* panel)
{
    auto* notice = new Label();
    notice->setName(QStringLiteral("noticeLabel"));
    notice->setTextColor(Qt::white);
    notice->setTextAlignment(Qt::AlignCenter);
    notice->setNumberOfLines(0);
    QFont font = notice->font();
    font.setPointSizeF(kNoticeFontSize);
    notice->setFont(font);
    notice->setHidden(true);
    panel->addSubview(notice);
    m_noticeLabel = notice;

    auto* retry = new Button();
    retry->setName(QStringLiteral("retryButton"));
    retry->setTitle(localizedString(QString::fromUtf8(kRetryTitle)));
    retry->setTitleColor(Qt::white);
    retry->setBorderColor(Qt::white);
    retry->setBorderWidth(1);
    retry->setCornerRadius(kCornerRadius);
    retry->setHidden(true);
    QPointer<SoundOutputDevices> self(this);
    retry->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (self)
            self->retryButtonAction();
    });
    panel->addSubview(retry);
    m_retryButton = retry;
}

void SoundOutputDevices::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_collectionView->setBorderColor(Qt::white);
    // A border of one device pixel: on a screen scale of 2 this is 0.5 points.
    m_collectionView->setBorderWidth(1.0 / AppInfo::instance().screenScale());
    // The list stored from an earlier request fills the grid straight away; the server list is
    // fetched later, in viewWillAppear.
    m_rcSystemList = ConnectScheme::fetchSchemeList();

    // setupOutputDevices
    QColor dim(Qt::black);
    dim.setAlphaF(kDimAlpha);
    view()->setBackgroundColor(dim);
    m_smallView->setCornerRadius(kCornerRadius);
    m_smallView->setClipsToBounds(true);
    // Drive numbers 1 and 2, the same ones the facade reports for direct-drive and FSK
    // accessories.
    m_supportedDrivers = {1, 2};
    m_collectionView->registerCell(QString::fromLatin1(RDRemoteTypeCell::kIdentifier),
                                   [] { return new RDRemoteTypeCell(); });
    m_collectionView->setBackgroundColor(Qt::transparent);
    m_collectionView->setMinimumLineSpacing(0);
    m_collectionView->setMinimumInteritemSpacing(0);
    // The chooser itself supplies the cells, sizes and selection handling.
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
}

void SoundOutputDevices::viewDidLayoutSubviews()
{
    // Layout can run before loadView has built the subviews; nothing is placed until the panel and
    // the buy button exist.
    if (!m_smallView || !m_buyButton)
        return;
    const QRectF area = view()->bounds();
    const qreal width = area.width() - 2 * kPanelSideInset;
    // For a 375-point-wide view, the panel is 335 wide; with the 3 x 2 grid each square cell is
    // about 111.7, the grid about 223.3 tall, and the panel about 267.3 tall, centred vertically.
    const qreal cell = width / kColumns;
    const qreal gridHeight = cell * (kCellCount / kColumns);
    const qreal height = kTitleHeight + gridHeight;
    m_smallView->setFrame(QRectF(kPanelSideInset, (area.height() - height) / 2, width, height));
    m_titleLabel->setFrame(QRectF(kCloseButtonSize, 0, width - 2 * kCloseButtonSize, kTitleHeight));
    m_closeButton->setFrame(QRectF(width - kCloseButtonSize, 0, kCloseButtonSize, kTitleHeight));
    m_collectionView->setFrame(QRectF(0, kTitleHeight, width, gridHeight));
    m_movableView->setFrame(QRectF(0, kTitleHeight, width, gridHeight));
    const qreal inner = width - 2 * kHelpMargin;
    m_helpImage->setFrame(QRectF(kHelpMargin, kHelpMargin, inner, kHelpImageHeight));
    const qreal labelTop = kHelpMargin * 2 + kHelpImageHeight;
    m_helpLabel->setFrame(QRectF(kHelpMargin, labelTop, inner, kHelpLabelHeight));
    const qreal buyTop = labelTop + kHelpLabelHeight + kHelpMargin;
    m_buyButton->setFrame(QRectF(kHelpMargin, buyTop, inner, kBuyButtonHeight));
    // The content height covers image, label and buy button with their margins; for example 10 +
    // 90 + 10 + 50 + 10 + 36 + 10 = 216, so the help page scrolls only when the grid area is
    // shorter than that.
    m_movableView->setContentSize(QSizeF(width, buyTop + kBuyButtonHeight + kHelpMargin));
    // Puts the retry button one button height plus two margins above the panel's bottom; with a
    // 223.3 grid that is 211.3, leaving the notice 147.3 points between the title bar and the
    // button.
    const qreal retryTop = kTitleHeight + gridHeight - kHelpMargin * 2 - kBuyButtonHeight;
    m_noticeLabel->setFrame(QRectF(kHelpMargin, kTitleHeight + kHelpMargin, inner, retryTop - kTitleHeight - kHelpMargin * 2));
    m_retryButton->setFrame(QRectF((width - kRetryButtonWidth) / 2, retryTop, kRetryButtonWidth, kBuyButtonHeight));
}

void SoundOutputDevices::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The title is restored here because showHelp replaces it with the chosen kind's name.
    m_titleLabel->setText(localizedString(QString::fromUtf8(kTitle)));
    reset();
    // Layout is forced before the reload, so sizeForItem reads the panel's new width rather than a
    // stale one.
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    m_collectionView->reloadData();
    updateConnectSchemeList();
}

void SoundOutputDevices::setMode(ChooserMode mode)
{
    // The old mode's help page is cleared before the mode changes; the notice is then reapplied,
    // because whether the close button shows depends on the mode.
    if (mode != m_mode) {
        if (isViewLoaded())
            reset();
        m_mode = mode;
    }
    if (isViewLoaded())
        applyListNotice();
}

void SoundOutputDevices::reset()
{
    if (!isViewLoaded())
        return;
    // Hides the help page and returns to the grid, or to the notice when the list is empty.
    m_helpImage->setHidden(true);
    m_helpLabel->setHidden(true);
    m_movableView->setHidden(true);
    applyListNotice();
}

bool SoundOutputDevices::showsNotice() const
{
    // Becomes true only when a problem was recorded and there are still no kinds; a list refilled
    // later hides the notice even before the problem is cleared.
    return m_listProblem != ListProblem::None && m_rcSystemList.isEmpty();
}

void SoundOutputDevices::applyListNotice()
{
    if (!isViewLoaded())
        return;
    const bool notice = showsNotice();
    // The help of a kind stays in front; it only exists when there are kinds.
    const bool help = !m_movableView->isHidden();
    m_noticeLabel->setText(localizedString(
        QString::fromUtf8(m_listProblem == ListProblem::RequestFailed ? kRequestFailedText : kNoKindsText)));
    m_noticeLabel->setHidden(!notice);
    m_retryButton->setHidden(!notice);
    m_collectionView->setHidden(notice || help);
    // In pick mode the close button is hidden unless the notice is up, so the user picks a kind,
    // retries, or leaves with Escape.
    m_closeButton->setHidden(m_mode == ChooserMode::Pick && !notice);
}

bool SoundOutputDevices::isShown() const
{
    // On screen, not merely added once: the overlay leaves with the screen it lay over when that
    // screen is replaced as the window's root, and nobody tells the chooser.
    // (The panel is visible only while the overlay and every screen under it are.)
    return m_shown && m_smallView && m_smallView->isVisible();
}

void SoundOutputDevices::present()
{
    Window* window = Application::shared().keyWindow();
    ViewController* root = window ? window->rootViewController() : nullptr;
    // The chooser never shows without a loaded, visible root screen; it logs and returns, and
    // m_shown stays false.
    if (!root || !root->isViewLoaded() || !root->view()->isVisible()) {
        qCInfo(lcEngineScreens) << "The accessory chooser has no screen on view to show over.";
        return;
    }
    // Left behind on a screen that went: taken off it properly before it shows again.
    if (m_shown)
        detach();
    View* host = root->view();
    View* overlay = view();
    host->addSubview(overlay);
    // The overlay covers the whole host and is raised above the host's other subviews.
    overlay->setFrame(host->bounds());
    overlay->raise();
    m_shown = true;
    // Begins and ends an appearance transition at once, without animation, because the overlay is
    // added as a plain subview rather than presented.
    beginAppearanceTransition(true, false);
    endAppearanceTransition();
}

void SoundOutputDevices::removeView()
{
    // When a page such as the buy browser is presented over the chooser, that page is dismissed
    // first and the overlay is taken off in the completion; reset itself runs immediately either
    // way.
    if (presentedViewController()) {
        QPointer<SoundOutputDevices> self(this);
        dismissViewController(false, [self] {
            if (self)
                self->detach();
        });
    } else {
        detach();
    }
    reset();
}

void SoundOutputDevices::detach()
{
    // The m_shown guard stops a second call from sending a second disappearance or removing the
    // view twice.
    if (!m_shown)
        return;
    m_shown = false;
    beginAppearanceTransition(false, false);
    endAppearanceTransition();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

void SoundOutputDevices::updateConnectSchemeList()
{
    // With no local kinds the version is -1, so an answer of version 0 or more is saved; with a
    // local list of version 5, an answer of version 5 changes nothing.
    const qint64 localVersion = m_rcSystemList.isEmpty() ? -1 : m_rcSystemList.first()->version();
    // Recorded before the request; the shop link is taken from a refreshed list only when there
    // were kinds before the request.
    const bool hadKinds = !m_rcSystemList.isEmpty();
    QPointer<SoundOutputDevices> self(this);
    CXRequestHelper::requestHelper().requestRemoteControlSystemList(
        CXHostSettings::appid(), [self, localVersion, hadKinds](const QJsonValue& answer, const std::optional<HTTPError>& error) {
            // The answer may arrive after the chooser is gone; it is then dropped before touching
            // any member.
            if (!self)
                return;
            const qint64 version = answer.isObject() ? LenientNumber::int64Of(answer.toObject().value(QStringLiteral("version"))) : 0;
            if (version > localVersion) {
                ConnectScheme::saveWithBigDictionary(answer);
                self->m_rcSystemList = ConnectScheme::fetchSchemeList();
                if (hadKinds && !self->m_rcSystemList.isEmpty())
                    self->m_shopURL = self->m_rcSystemList.first()->shopURL();
                if (self->m_collectionView)
                    self->m_collectionView->reloadData();
            }
            if (self->m_rcSystemList.isEmpty()) {
                // An empty list after the answer records why: a failed request, or a successful
                // answer with no kinds.
                self->m_listProblem = error ? ListProblem::RequestFailed : ListProblem::NoKinds;
                qCInfo(lcEngineScreens) << "The accessory chooser has no kind to show:" << (error ? "the list request failed." : "the list is empty.");
            } else {
                self->m_listProblem = ListProblem::None;
            }
            self->applyListNotice();
        });
    // Runs straight after the request is sent, using the list held so far; the answer may replace
    // the link later.
    if (!m_rcSystemList.isEmpty())
        m_shopURL = m_rcSystemList.first()->shopURL();
}

int SoundOutputDevices::numberOfItems(CollectionView*, int)
{
    // The grid always has kCellCount places, whatever the number of kinds; places past the last
    // kind stay empty.
    return kCellCount;
}

CollectionViewCell* SoundOutputDevices::cellForItem(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<RDRemoteTypeCell*>(
        collectionView->dequeueReusableCell(QString::fromLatin1(RDRemoteTypeCell::kIdentifier), indexPath));
    cell->setBorderColor(Qt::white);
    cell->setBorderWidth(1.0 / AppInfo::instance().screenScale());
    Label* title = cell->titleLabel();
    ImageView* icon = cell->iconView();
    // Cells are reused, so the title and picture are cleared before this row fills them; otherwise
    // an empty place could show an earlier kind.
    title->setText(QString());
    icon->setImage(QPixmap());
    QFont font = title->font();
    font.setPointSizeF(kCellFontSize);
    title->setFont(font);
    title->setTextColor(kCellTitleColour);
    title->setHighlightedTextColor(kCellTitleColour);

    const int row = indexPath.row;
    // The grid keeps its places past the last accessory; an empty place shows no picture frame.
    icon->setHidden(row >= m_rcSystemList.size());
    if (row < m_rcSystemList.size()) {
        const auto& scheme = m_rcSystemList.at(row);
        icon->setImageWithUrl(QUrl(scheme->picURL()));
        title->setText(scheme->name());
    } else {
        // The empty place also gets an empty URL, so any picture still loading for the reused cell
        // is replaced with nothing.
        icon->setImageWithUrl(QUrl());
    }
    QColor selected(Qt::white);
    selected.setAlphaF(kSelectedAlpha);
    // The selection wash is set here from the cell's selected state, each time the cell is
    // configured.
    cell->contentView()->setBackgroundColor(cell->isSelected() ? selected : QColor(Qt::transparent));
    cell->setNeedsLayout(); // the title's room follows its font
    return cell;
}

std::optional<QSizeF> SoundOutputDevices::sizeForItem(CollectionView*, const IndexPath&)
{
    // Cells are square, the panel's width divided by the columns; before the panel exists the size
    // is 0 by 0.
    const qreal side = m_smallView ? m_smallView->frame().width() / kColumns : 0;
    return QSizeF(side, side);
}

bool SoundOutputDevices::shouldSelectItem(CollectionView*, const IndexPath& indexPath)
{
    // Empty places past the last kind cannot be selected.
    return indexPath.row < m_rcSystemList.size();
}

void SoundOutputDevices::didSelectItem(CollectionView*, const IndexPath& indexPath)
{
    // Checked again, because the list may have shrunk after a refresh.
    if (indexPath.row < 0 || indexPath.row >= m_rcSystemList.size())
        return;
    // The scheme is held by shared pointer, so it outlives a list replaced while pick or showHelp
    // runs.
    const std::shared_ptr<ConnectScheme> scheme = m_rcSystemList.at(indexPath.row);
    if (m_mode == ChooserMode::Pick)
        pick(*scheme);
    else
        showHelp(*scheme);
}

void SoundOutputDevices::pick(const ConnectScheme& scheme)
{
    // The overlay is closed after connecting, in pick mode as well.
    connectAccessory(int(scheme.drive()));
    removeView();
}

void SoundOutputDevices::connectAccessory(int drive)
{
    // The notification carries the raw drive number and is posted before the drive is checked; a
    // drive that maps to no accessory kind only posts it.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kDidConnectNotification), drive);
    const std::optional<AccessoryKind> kind = accessoryKindFromDrive(drive);
    if (kind == AccessoryKind::Fsk)
        OutputVolume::instance().setVolume(kFskVolume);
    else if (kind == AccessoryKind::DirectDrive)
        OutputVolume::instance().setVolume(kDirectVolume);
    if (kind)
        RDConnectionManager::sharedManager().addConnectionWithDriver(*kind);
}

void SoundOutputDevices::showHelp(const ConnectScheme& scheme)
{
    // Fills the help page with the kind's image, text and buy link, and hides the grid; reset or a
    // mode change brings the grid back.
    m_helpImage->setImageWithUrl(QUrl(scheme.helpDescImg()));
    m_helpImage->setHidden(false);
    m_helpLabel->setHidden(false);
    m_movableView->setHidden(false);
    m_collectionView->setHidden(true);
    m_titleLabel->setText(localizedString(QString::fromUtf8(kPluginTitleFormat)).replace(QStringLiteral("%@"), scheme.name()));
    // The buy button now opens this kind's item link rather than the shop link of the list.
    m_shopURL = scheme.itemURL();

    QFont font = m_helpLabel->font();
    font.setPointSizeF(kHelpFontSize);
    m_helpLabel->setFont(font);
    QColor textColor(Qt::black);
    textColor.setAlphaF(kCellTextAlpha);
    m_helpLabel->setTextColor(textColor);
    m_helpLabel->setText(scheme.helpDesc());
}

void SoundOutputDevices::buyButtonAction()
{
    // Does nothing while no link has been set.
    if (m_shopURL.isEmpty())
        return;
    // Only web addresses are opened: the link comes from the server.
    if (!isWebAddress(m_shopURL)) {
        qCInfo(lcEngineScreens) << "The accessory's buy link is not a web address and is not opened.";
        return;
    }
    showWebviewWithURLString(m_shopURL);
}

void SoundOutputDevices::retryButtonAction()
{
    updateConnectSchemeList();
}

void SoundOutputDevices::showWebviewWithURLString(const QString& urlString)
{
    QPointer<SoundOutputDevices> self(this);
    // The browser's back action dismisses the browser and leaves the chooser in place.
    auto back = [self] {
        if (self)
            self->dismissViewController(true);
    };
    ViewController* browser = BrowserRegistry::make(urlString, back);
    // BrowserRegistry may return no browser; the tap then does nothing.
    if (!browser)
        return;
    presentViewController(new NavigationController(browser), true);
}
