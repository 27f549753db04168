/*
 * Builds the help screen in code. viewDidLoad runs a fixed order: remember the navigation bar's
 * state, build the top bar and the scroll view's labels and buttons, fill in the texts, then lay
 * out the column. Laying out comes last because the labels' heights depend on their texts. The QQ
 * button hands off to the share helper. The update button asks for confirmation first, and the
 * block the opener set does the update. The navigation bar is hidden while the screen shows and
 * put back to its remembered state when it leaves.
 */
#include "account/HelpViewController.h"

#include "kit/AlertViewCompatibility.h"
#include "kit/ScreenMetrics.h"
#include "account/ShareHelper.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr qreal kLabelSide = 16;
constexpr qreal kGraySide = 20;
constexpr qreal kGap = 16;
constexpr qreal kGrayGap = 8;
constexpr qreal kSectionGap = 64;
constexpr qreal kBaseButtonWidth = 250;
constexpr int kTitleSize = 19;
constexpr int kTextSize = 14;
constexpr int kButtonSize = 16;
constexpr int kGraySize = 12;
const QColor kButtonColour(240, 150, 38);

// Makes a wrapping label with the given pixel size and colour. layoutContent later sizes it to the
// height that fits its text.
Label* textLabel(int pixelSize, const QColor& colour, const QString& name)
{
    auto* label = new Label;
    label->setName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setTextColor(colour);
    label->setNumberOfLines(0);
    return label;
}

// Makes an orange button with a white title. The corner radius of 25 is half of kButtonHeight
// (50), so a placed button has fully round ends.
Button* roundButton(const QString& name)
{
    auto* button = new Button;
    button->setName(name);
    button->setBackgroundColor(kButtonColour);
    button->setCornerRadius(HelpViewController::kButtonRadius);
    button->setTitleColor(Qt::white);
    QFont font = button->titleLabel()->font();
    font.setPixelSize(kButtonSize);
    button->titleLabel()->setFont(font);
    return button;
}

} // namespace

HelpViewController::HelpViewController(QObject* parent)
    : BaseViewController(parent)
{
}

// Scales the base width of 250 by the factor that ScreenMetrics::scale gives for this width
// against the narrow design width.
qreal HelpViewController::buttonWidth(qreal screenWidth)
{
    return ScreenMetrics::scale(screenWidth, ScreenMetrics::kNarrowDesignWidth) * kBaseButtonWidth;
}

void HelpViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    // Records whether the bar was hidden before this screen hides it, so viewWillDisappear can
    // restore that state.
    if (NavigationController* navigation = navigationController())
        m_navigationBarHideen = navigation->isNavigationBarHidden();
    needLineView();
    createTopBar();
    createUI();
    createData();
    layoutContent();
}

void HelpViewController::createTopBar()
{
    const qreal width = view()->bounds().width();
    // The bar spans the full width and is as tall as the top view. The title fills the part below
    // the status bar, and the back button is a square with the same side as that part.
    auto* bar = new ImageView(QRectF(0, 0, width, ScreenMetrics::kTopViewHeight));
    bar->setName(QStringLiteral("topBar"));
    bar->setBackgroundColor(Qt::white);
    bar->setUserInteractionEnabled(true);
    view()->addSubview(bar);
    m_titleLabel = new Label(QRectF(0, ScreenMetrics::kStatusBarHeight, width, ScreenMetrics::kTopViewHeight - ScreenMetrics::kStatusBarHeight));
    QFont font = m_titleLabel->font();
    font.setPixelSize(kTitleSize);
    m_titleLabel->setFont(font);
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    bar->addSubview(m_titleLabel);
    const qreal side = ScreenMetrics::kTopViewHeight - ScreenMetrics::kStatusBarHeight;
    auto* back = new Button(QRectF(0, ScreenMetrics::kStatusBarHeight, side, side));
    back->setName(QStringLiteral("backButton"));
    back->setImage(ImageView::imageNamed(QStringLiteral("icon_back")));
    back->addTarget(ControlEvent::TouchUpInside, [this](Control*) { this->back(); });
    bar->addSubview(back);
}

void HelpViewController::createUI()
{
    const QRectF bounds = view()->bounds();
    // The scroll view fills everything below the top bar. Its subviews get their frames only in
    // layoutContent.
    m_scrollView = new ScrollView(QRectF(0, ScreenMetrics::kTopViewHeight, bounds.width(), bounds.height() - ScreenMetrics::kTopViewHeight));
    m_scrollView->setName(QStringLiteral("scrollView"));
    view()->addSubview(m_scrollView);
    m_qqLabel = textLabel(kTextSize, Qt::black, QStringLiteral("qqLabel"));
    m_qqButton = roundButton(QStringLiteral("qqButton"));
    m_qqButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { sendToQQWPA(); });
    m_qqGrayLabel = textLabel(kGraySize, Qt::gray, QStringLiteral("qqGrayLabel"));
    m_updateLabel = textLabel(kTextSize, Qt::black, QStringLiteral("updateLabel"));
    m_updateButton = roundButton(QStringLiteral("updateButton"));
    m_updateButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { updateCurrentProviderChannels(); });
    m_updateGrayLabel = textLabel(kGraySize, Qt::gray, QStringLiteral("updateGrayLabel"));
    // All six views are added without frames. Their positions come from layoutContent.
    for (View* v : QList<View*>{m_qqLabel, m_qqButton, m_qqGrayLabel, m_updateLabel, m_updateButton, m_updateGrayLabel})
        m_scrollView->addSubview(v);
    // The icon is found again by its name in layoutContent, so the name and the name used in that
    // search must stay the same.
    auto* qqIcon = new ImageView(ImageView::imageNamed(QStringLiteral("icon_QQ")));
    qqIcon->setName(QStringLiteral("qqIcon"));
    m_qqButton->addSubview(qqIcon);
}

void HelpViewController::createData()
{
    // The texts must be set before layoutContent, because each label's height is measured from its
    // text.
    m_titleLabel->setText(localizedString("帮助"));
    m_qqLabel->setText(localizedString("1、对准电视机顶盒，点击节目图标，会切换到这个节目的播放频道，如果你发现切换后的频道不对，请反馈给我们。"));
    m_qqButton->setTitle(localizedString("通过QQ联系咔哒魔盒"));
    m_qqGrayLabel->setText(localizedString("通过QQ联系，咔哒魔盒客服会给你全面指导，或者通过QQ将你的频道表拍照给我们，我们将频道表调准"));
    m_updateLabel->setText(localizedString("2、你也可以尝试“更新频道列表”让频道表准确。"));
    m_updateButton->setTitle(localizedString("更新频道表"));
    m_updateGrayLabel->setText(localizedString("频道表是你能够看到的电视频道列表和它的顺序编号，电视节目运营商可能会经常改变编号顺序，你可以更新最新的频道表，尝试是否可以让频道表准确。"));
}

// The column of the content view: each view below the one before, as the layout rules give.
void HelpViewController::layoutContent()
{
    const qreal width = m_scrollView->bounds().width();
    const qreal buttonW = buttonWidth(width);
    // Worked example: the first label starts at 16. If it is 40 high, the QQ button goes at 16 +
    // 40 + 16 = 72 and ends at 122, and the gray label starts at 130. The update label then starts
    // 64 below the gray label's bottom.
    qreal y = kGap;
    const auto placeLabel = [&](Label* label, qreal side, qreal gapBefore) {
        y += gapBefore;
        const qreal w = width - 2 * side;
        // The height of 10000 leaves the height open, so the label reports the full wrapped height
        // for the width.
        const qreal h = label->sizeThatFits(QSizeF(w, 10000)).height();
        label->setFrame(QRectF(side, y, w, h));
        y += h;
    };
    const auto placeButton = [&](Button* button) {
        y += kGap;
        button->setFrame(QRectF((width - buttonW) / 2, y, buttonW, kButtonHeight));
        y += kButtonHeight;
    };
    placeLabel(m_qqLabel, kLabelSide, 0);
    placeButton(m_qqButton);
    placeLabel(m_qqGrayLabel, kGraySide, kGrayGap);
    placeLabel(m_updateLabel, kLabelSide, kSectionGap);
    placeButton(m_updateButton);
    placeLabel(m_updateGrayLabel, kGraySide, kGrayGap);
    // The content ends one section gap below the last label, which leaves empty space at the
    // bottom when scrolled to the end.
    m_scrollView->setContentSize(QSizeF(width, y + kSectionGap));
    if (auto* icon = m_qqButton->findChild<ImageView*>(QStringLiteral("qqIcon"), Qt::FindDirectChildrenOnly)) {
        const QSizeF size = ImageView::pointSize(icon->image());
        // The icon sits 12.5 from the button's left edge and is centred vertically. For example, a
        // 30-point image goes at (50 − 30) / 2 = 10.
        icon->setFrame(QRectF(kButtonRadius / 2, (kButtonHeight - size.height()) / 2, size.width(), size.height()));
    }
}

void HelpViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Hides the bar with animation each time the screen is about to appear.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, true);
}

void HelpViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Puts back the bar state recorded in viewDidLoad.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(m_navigationBarHideen, true);
}

unsigned HelpViewController::supportedInterfaceOrientations() const
{
    // Allows portrait in both directions and no landscape.
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

void HelpViewController::sendToQQWPA()
{
    ShareHelper::instance().sendToQQWPA();
}

void HelpViewController::updateCurrentProviderChannels()
{
    // The alert can outlive this screen. The QPointer lets the answer block see whether the screen
    // still exists.
    QPointer<HelpViewController> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        this, localizedString("更新频道表"), localizedString("默认频道表是由系统提供的本地运营商频道表及频道号，下载后会替换当前的频道表"), localizedString("取消"),
        localizedString("更新"), [self](AlertView*, QObject*, int index) {
            // Index 1 is the second button, the one titled for updating. The opener's block runs
            // only for that button, only while the screen lives, and only if a block was set.
            if (self && index == 1 && self->m_updateAreaBlock)
                self->m_updateAreaBlock();
        });
}

void HelpViewController::back()
{
    // Leaving the screen only pops it off a navigation stack. Without a navigation controller the
    // back button does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
