/*
 * Builds the device type step: a scroll view under the bar, holding a grid of square
 * RCDeviceTypeButtons three per row, and a rounded next key pinned to the bottom. viewDidLoad
 * shows the stored types at once, or the loading HUD when there are none. It always asks the code
 * library for a fresh list; a non-empty answer replaces the store and rebuilds the grid. A tap
 * records the button, enables the next key and pushes the brand step with the button's tag as the
 * type id.
 */
#include "setup/wizard/RCDeviceSelectViewController.h"

#include "helpers/AppConfigure.h"
#include "kit/ButtonUtil.h"
#include "kit/ScreenMetrics.h"
#include "engine/CXRemoteDeviceTypeModel.h"
#include "engine/CXRequestHelper.h"
#include "engine/RDConnectionManager.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CXImageUtils.h"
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
#include "platform/ui/ScrollView.h"
#include "setup/wizard/RCBrandSelectViewController.h"
#include "setup/wizard/RCDeviceTypeButton.h"

#include <QJsonArray>
#include <QPointer>

namespace {

const QColor kHighlightColor(31, 175, 239);
const QColor kDimmedWhite(255, 255, 255, 128); // white at 50 %
// The set-top box's second line: lighter than the name, yet readable on the blue (half white was not).
const QColor kSubtitleWhite(255, 255, 255, 215);
// The next-step key while no type is chosen: the whole key dimmed, ground and title.
constexpr qreal kDisabledExitAlpha = 0.4;
constexpr auto kLoading = "正在加载";
constexpr auto kCancel = "取消";
constexpr auto kRetry = "重试";
constexpr auto kNoUsableAnswer = "网络不给力，请稍后再试";
constexpr auto kExitTitle = "下一步";
constexpr int kColumns = 3;
// The type id whose button gets the extra second line, shown only in the Chinese locale.
constexpr int kSetTopBox = 1;
constexpr qreal kTitleFontDesign = 12;
constexpr qreal kIconGap = 16;
constexpr qreal kExitFontDesign = 16;
constexpr qreal kExitHeight = 44;
constexpr qreal kExitMargin = 20;

qreal screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

QPixmap named(const char* name)
{
    return QPixmap::fromImage(imageNamed(QString::fromLatin1(name)));
}

void setExitEnabled(Button* exit, bool enabled)
{
    // Enabled state and alpha change together, so the key never looks active while it cannot be
    // pressed.
    exit->setEnabled(enabled);
    exit->setAlpha(enabled ? 1.0 : kDisabledExitAlpha);
}

} // namespace

RCDeviceSelectViewController::RCDeviceSelectViewController(QObject* parent)
    : WizardStep(QString::fromLatin1(kHelpPage), StepBar::FlowLook, parent)
{
}

RCDeviceSelectViewController::~RCDeviceSelectViewController() = default;

qreal RCDeviceSelectViewController::cellSide(qreal w)
{
    // Squares touch with no gaps: a 375-point screen gives 125-point squares.
    return w / kColumns;
}

qreal RCDeviceSelectViewController::titleFontSize(qreal w)
{
    return ScreenMetrics::scaled(kTitleFontDesign, w, ScreenMetrics::kNarrowDesignWidth);
}

int RCDeviceSelectViewController::rowsFor(int count)
{
    // Division rounding up: 7 types give (7 − 1) / 3 + 1 = 3 rows, 6 give 2, and zero or a
    // negative count gives 0 rather than 1.
    return count <= 0 ? 0 : (count - 1) / kColumns + 1;
}

QList<RCDeviceTypeButton*> RCDeviceSelectViewController::typeButtons() const
{
    // Picks the type buttons out of the content view's children and skips any other view; empty
    // before the view is built.
    QList<RCDeviceTypeButton*> buttons;
    if (!m_contentView)
        return buttons;
    for (View* child : m_contentView->subviews()) {
        if (auto* button = qobject_cast<RCDeviceTypeButton*>(child))
            buttons.append(button);
    }
    return buttons;
}

// ---- Building

void RCDeviceSelectViewController::loadView()
{
    CXBaseViewController::loadView();
    setExtendsUnderTopBar(true);
    view()->setName(QString::fromLatin1(kNibName));
    // Added first, so the backdrop lies behind the scroll view and the next key.
    ScreenMetrics::addBackdrop(view());
    buildContent();
    buildExitButton();
}

void RCDeviceSelectViewController::buildContent()
{
    m_scrollView = new ScrollView();
    m_scrollView->setName(QStringLiteral("scrollView"));
    view()->addSubview(m_scrollView);
    m_contentView = new View();
    m_contentView->setName(QStringLiteral("contentView"));
    m_scrollView->addSubview(m_contentView);
}

void RCDeviceSelectViewController::buildExitButton()
{
    m_exitButton = new Button();
    m_exitButton->setName(QStringLiteral("exitButton"));
    m_exitButton->setTitle(localizedString(kExitTitle));
    m_exitButton->setTitleColor(Qt::white);
    m_exitButton->setTitleColor(kDimmedWhite, ControlState::Disabled);
    m_exitButton->titleLabel()->setFont(systemFont(kExitFontDesign));
    m_exitButton->setBackgroundColor(QColor(255, 255, 255, 38));
    // A radius of half the height gives the key round ends.
    m_exitButton->setCornerRadius(kExitHeight / 2);
    // The key pushes the brand step again for the last type tapped; next() does nothing while none
    // is.
    m_exitButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { next(); });
    view()->addSubview(m_exitButton);
}

void RCDeviceSelectViewController::viewDidLayoutSubviews()
{
    CXBaseViewController::viewDidLayoutSubviews();
    if (isViewLoaded())
        layoutViews();
}

void RCDeviceSelectViewController::layoutViews()
{
    const QRectF area = view()->bounds();
    NavigationController* navigation = navigationController();
    const qreal top = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().bottom() : 0;
    // On a view 667 high with the bar's bottom at 64, the key sits at 603 and the scroll view
    // spans 64 to 583, 519 points. Very short views clamp that height at zero.
    const qreal exitTop = area.height() - kExitMargin - kExitHeight;
    if (m_exitButton)
        m_exitButton->setFrame(QRectF(kExitMargin, exitTop, area.width() - 2 * kExitMargin, kExitHeight));
    if (m_scrollView) {
        m_scrollView->setFrame(QRectF(0, top, area.width(), std::max<qreal>(0, exitTop - kExitMargin - top)));
        // The content height comes from the last grid build and is 0 until then, so the grid
        // scrolls only when its rows exceed the area.
        m_scrollView->setContentSize(QSizeF(area.width(), m_contentViewHeight));
    }
    if (m_contentView)
        m_contentView->setFrame(QRectF(0, 0, area.width(), m_contentViewHeight));
}

void RCDeviceSelectViewController::viewDidLoad()
{
    CXBaseViewController::viewDidLoad();
    setExitEnabled(m_exitButton, false);
    conventions().install(localizedString(kTitle));
    updateConnectState(RDConnectionManager::sharedManager().isConnected());
    // Stored types fill the grid at once. The request below still runs to refresh them, and its
    // answer hides the HUD.
    m_types = CXRemoteDeviceTypeModel::fetchRemoteDeviceType();
    if (!m_types.isEmpty())
        configButtonsWithTypes(m_types);
    else
        CXHudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    requestDeviceTypes();
}

void RCDeviceSelectViewController::viewWillAppear(bool animated)
{
    WizardStep::viewWillAppear(animated);
    // Lays out again so the scroll view's top follows the bar's current state.
    layoutViews();
}

// ---- The request

void RCDeviceSelectViewController::requestDeviceTypes()
{
    // The QPointer lets the callback tell whether the screen was destroyed before the answer; the
    // store is updated either way.
    QPointer<RCDeviceSelectViewController> self(this);
    // Taken before the request: when the screen already showed stored types, a failed refresh
    // keeps them and raises no alert.
    const bool hadTypes = !m_types.isEmpty();
    CXRequestHelper::requestHelper().requestDeviceType([self, hadTypes](const QJsonValue& answer, const std::optional<HTTPError>& error) {
        if (self)
            CXHudView::sharedHud().hideLoadingViewInView(self->view());
        // Only a non-empty list replaces the stored types: an empty or missing "result" would
        // leave the user with no type to choose the next time.
        const QJsonArray list = !error && answer.isObject() ? answer[QStringLiteral("result")].toArray() : QJsonArray();
        if (!list.isEmpty()) {
            // The store is emptied and refilled only when the answer held at least one element.
            CXRemoteDeviceTypeModel::cleanRemoteDeviceType();
            for (const QJsonValue& element : list)
                CXRemoteDeviceTypeModel::saveWithDictionary(element);
        }
        if (!list.isEmpty() || hadTypes) {
            // A late answer still updates the store; a gone screen has nothing to rebuild.
            if (self)
                self->configButtonsWithTypes(CXRemoteDeviceTypeModel::fetchRemoteDeviceType());
            return;
        }
        // No type to show: the request failed, or its answer held none (empty, garbage, another shape).
        if (self)
            self->showAlertViewWithTitle(QString(), error ? error->localizedDescription : localizedString(kNoUsableAnswer),
                                         localizedString(kCancel), localizedString(kRetry));
    });
}

void RCDeviceSelectViewController::alertViewClickedButtonAtIndex(AlertView*, int index)
{
    // Index 0, "取消", does nothing. Any other index asks again, and that request may alert again.
    if (index != 0)
        requestDeviceTypes();
}

// ---- The grid

void RCDeviceSelectViewController::configButtonsWithTypes(const QList<std::shared_ptr<CXRemoteDeviceTypeModel>>& stored)
{
    // An empty list or a missing content view leaves the current grid untouched.
    if (stored.isEmpty() || !m_contentView)
        return;
    // A type the library has not named yet has nothing to show and nothing to lead to: a blank
    // square that does nothing would only look like a broken key, so it is left out of the grid.
    QList<std::shared_ptr<CXRemoteDeviceTypeModel>> types;
    for (const auto& type : stored) {
        if (!type->name().isEmpty())
            types.append(type);
    }
    if (types.isEmpty())
        return;
    // Old buttons leave the grid at once and are deleted later by the event loop.
    for (View* child : m_contentView->subviews()) {
        child->removeFromSuperview();
        child->deleteLater();
    }
    // Cleared now: the old button is not deleted yet, so next() could otherwise push a type from
    // the old grid.
    m_lastSelectedBtn = nullptr;
    const qreal w = screenWidth();
    const qreal side = cellSide(w);
    // For example, 7 types on a 375-point screen give 3 rows of 125 points, 375 points of content.
    m_contentViewHeight = rowsFor(int(types.size())) * side;
    const QPixmap normal = named(kNormalBackground);
    const QPixmap highlighted = QPixmap::fromImage(cx_imageWithColor(kHighlightColor));
    for (int i = 0; i < types.size(); ++i) {
        const auto& type = types.at(i);
        // Types fill rows left to right: index 4 goes to row 1, column 1, framed at (125, 125) on
        // a 375-point screen.
        const int row = i / kColumns;
        const int column = i % kColumns;
        auto* button = new RCDeviceTypeButton(QRectF(column * side, row * side, side, side));
        const QString name = type->name();
        const int tid = int(type->tid());
        button->setName(QStringLiteral("typeButton%1").arg(tid));
        button->setTitle(name);
        // The tag carries the type id that next() hands to the brand step.
        button->setTag(tid);
        button->setBackgroundImage(normal, ControlState::Normal);
        button->setBackgroundImage(normal, ControlState::Disabled);
        button->titleLabel()->setFont(systemFont(titleFontSize(w)));
        button->setBackgroundImage(highlighted, ControlState::Highlighted);
        const QPixmap icon = QPixmap::fromImage(CXRemoteDeviceTypeModel::imageWithTid(tid));
        button->setImage(icon, ControlState::Normal);
        button->setImage(icon, ControlState::Highlighted);
        button->setTitleColor(kDimmedWhite, ControlState::Disabled);
        button->setTitleColor(Qt::white, ControlState::Normal);
        button->setAdjustsImageWhenHighlighted(false);
        button->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { deviceDidSelected(qobject_cast<Button*>(sender)); });
        if (tid == kSetTopBox && AppConfigure::isChinese())
            button->setSubtitle(localizedString(kSetTopBoxLine), kSubtitleWhite);
        m_contentView->addSubview(button);
        // Spaces icon and title 16 points apart through updateButtonTitleAndImageSpace, after the
        // button is in the grid.
        placeIconAboveTitle(button);
    }
    if (!m_exitFontScaled && m_exitButton) {
        // Once per screen, however often the grid is rebuilt.
        m_exitButton->titleLabel()->setFont(systemFont(ScreenMetrics::scaled(kExitFontDesign, w, ScreenMetrics::kNarrowDesignWidth)));
        m_exitButton->setNeedsLayout();
        m_exitFontScaled = true;
    }
    // Lays out again so the scroll view's content size takes the new grid height.
    layoutViews();
}

void RCDeviceSelectViewController::placeIconAboveTitle(Button* button) const
{
    updateButtonTitleAndImageSpace(button, kIconGap);
}

// ---- Actions

void RCDeviceSelectViewController::deviceDidSelected(Button* button)
{
    // A sender that is not a Button casts to null and is ignored.
    if (!button)
        return;
    m_lastSelectedBtn = button;
    setExitEnabled(m_exitButton, true);
    // A tap moves on at once. The key stays enabled, so after coming back it pushes the same type
    // again.
    next();
}

void RCDeviceSelectViewController::next()
{
    NavigationController* navigation = navigationController();
    // Nothing happens with no type chosen or no navigation controller.
    if (!m_lastSelectedBtn || !navigation)
        return;
    navigation->pushViewController(new RCBrandSelectViewController(m_lastSelectedBtn->tag()), true);
}

void RCDeviceSelectViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
