// The screen lint's own rules on small made-up screens: each fixture shows one thing a user
// does or does not see, and the lint must report exactly the rule it breaks.
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenLint.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace corvex::test {
namespace {

Label* label(View* parent, const QRectF& frame, const QColor& colour, qreal size, const QString& text = QStringLiteral("频道列表"))
{
    auto* shown = new Label(frame);
    shown->setText(text);
    shown->setFont(systemFont(size));
    shown->setTextColor(colour);
    parent->addSubview(shown);
    return shown;
}

struct RuleCase {
    const char* name;
    std::function<void(View* page)> build;
    std::optional<LintRule> expected; // none: the screen is clean
};

class LintRules : public ScreenTest, public ::testing::WithParamInterface<RuleCase> { };

TEST_P(LintRules, ReportsOnlyTheBrokenRule)
{
    auto* screen = new ViewController;
    window()->setRootViewController(screen);
    processEvents();
    screen->view()->setBackgroundColor(Qt::white);
    GetParam().build(screen->view());
    processEvents();

    const QList<LintFinding> findings = ScreenLint(window()).run();
    QStringList seen;
    for (const LintFinding& finding : findings)
        seen << lintRuleName(finding.rule) + QStringLiteral(" ") + finding.path + QStringLiteral(": ") + finding.detail;
    if (!GetParam().expected) {
        EXPECT_TRUE(findings.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
        return;
    }
    ASSERT_FALSE(findings.isEmpty()) << "expected a " << lintRuleName(*GetParam().expected).toStdString() << " finding";
    for (const LintFinding& finding : findings)
        EXPECT_EQ(finding.rule, *GetParam().expected) << seen.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LintRules,
    ::testing::Values(
        RuleCase{"BlackTextReads", [](View* page) { label(page, QRectF(20, 100, 200, 24), Qt::black, 14); }, std::nullopt},
        RuleCase{"LightGreyTextIsFaint",
                 [](View* page) { label(page, QRectF(20, 100, 200, 24), QColor(180, 180, 180), 14); }, LintRule::Contrast},
        // Small text in the platform tint: thin strokes have few pixels of their full colour,
        // and those decide, not the anti-aliased edges.
        RuleCase{"SmallTintTextReads",
                 [](View* page) { label(page, QRectF(20, 100, 200, 16), SystemColors::tint(), 11); }, std::nullopt},
        RuleCase{"TextCutByTheWindowsEndIsOutOfReach",
                 [](View* page) { label(page, QRectF(20, page->height() - 10, 200, 24), Qt::black, 14); }, LintRule::Reach},
        RuleCase{"TextAScrollBringsIntoViewIsReachable",
                 [](View* page) {
                     auto* scroll = new ScrollView(QRectF(0, 0, page->width(), page->height()));
                     scroll->setContentSize(QSizeF(page->width(), page->height() * 2));
                     page->addSubview(scroll);
                     label(scroll->contentView(), QRectF(20, page->height() + 100, 200, 24), Qt::black, 14);
                 },
                 std::nullopt},
        // Wholly outside what shows: a text below the end of a box that clips it, and one
        // past the end of a scroll view's content, can never be brought into view.
        RuleCase{"TextClippedAwayWholeIsOutOfReach",
                 [](View* page) {
                     auto* box = new View(QRectF(20, 100, 200, 40));
                     box->setClipsToBounds(true);
                     page->addSubview(box);
                     label(box, QRectF(10, 60, 150, 24), Qt::black, 14);
                 },
                 LintRule::Reach},
        RuleCase{"TextPastTheScrollContentsEndIsOutOfReach",
                 [](View* page) {
                     auto* scroll = new ScrollView(QRectF(0, 0, page->width(), 200));
                     scroll->setContentSize(QSizeF(page->width(), 400));
                     page->addSubview(scroll);
                     label(scroll->contentView(), QRectF(20, 420, 200, 24), Qt::black, 14);
                 },
                 LintRule::Reach},
        RuleCase{"TheNextPageOfAPagerIsReachable",
                 [](View* page) {
                     auto* pager = new ScrollView(QRectF(0, 100, page->width(), 120));
                     pager->setPagingEnabled(true);
                     pager->setContentSize(QSizeF(page->width() * 2, 120));
                     page->addSubview(pager);
                     label(pager->contentView(), QRectF(20, 40, 200, 24), Qt::black, 14);
                     label(pager->contentView(), QRectF(page->width() + 20, 40, 200, 24), Qt::black, 14, QStringLiteral("节目预告"));
                 },
                 std::nullopt},
        // A carousel caught turning its page (an animated turn the clock has not finished): its
        // content is drawn between the pages while its offset already names the new one. Every
        // page can still be scrolled to, the last one included.
        RuleCase{"EveryPageOfAPagerTurningAPageIsReachable",
                 [](View* page) {
                     const qreal w = page->width();
                     constexpr int kPages = 5;
                     auto* pager = new ScrollView(QRectF(0, 100, w, 120));
                     pager->setPagingEnabled(true);
                     pager->setContentSize(QSizeF(w * kPages, 120));
                     page->addSubview(pager);
                     for (int i = 0; i < kPages; ++i)
                         label(pager->contentView(), QRectF(i * w + w - 100, 40, 80, 24), Qt::black, 14, QStringLiteral("第%1页").arg(i + 1));
                     pager->setContentOffset(QPointF(w, 0), false);
                     pager->setContentOffset(QPointF(2 * w, 0), true);
                 },
                 std::nullopt},
        // A carousel at the top of a long list, under a bar: with the list scrolled to its end
        // the carousel lies mostly above the window, and the list scrolls it back down.
        RuleCase{"ACarouselScrolledPastTheTopIsReachable",
                 [](View* page) {
                     const qreal w = page->width();
                     auto* list = new ScrollView(QRectF(0, 0, w, page->height()));
                     list->setContentSize(QSizeF(w, page->height() + 400));
                     page->addSubview(list);
                     auto* pager = new ScrollView(QRectF(0, 300, w, 180));
                     pager->setPagingEnabled(true);
                     pager->setContentSize(QSizeF(2 * w, 180));
                     list->contentView()->addSubview(pager);
                     for (int i = 0; i < 2; ++i)
                         label(pager->contentView(), QRectF(i * w + w - 100, 114, 80, 24), Qt::black, 14, QStringLiteral("第%1页").arg(i + 1));
                     auto* bar = new NavigationBar(QRectF(0, 0, w, 64));
                     page->addSubview(bar);
                 },
                 std::nullopt},
        RuleCase{"ADisabledKeyThatLooksEnabled",
                 [](View* page) {
                     auto* key = new Button(QRectF(20, 100, 120, 44));
                     key->setTitle(QStringLiteral("输入选择"));
                     key->setTitleColor(Qt::black);
                     key->setTitleColor(Qt::black, ControlState::Disabled);
                     key->setEnabled(false);
                     page->addSubview(key);
                 },
                 LintRule::DisabledLook},
        // A key draws its own title: the lint reads it as it would a label's.
        RuleCase{"AKeysDrawnTitleReads",
                 [](View* page) {
                     auto* key = new Button(QRectF(20, 100, 120, 44));
                     key->setTitle(QStringLiteral("输入选择"));
                     key->setTitleColor(Qt::black);
                     page->addSubview(key);
                 },
                 std::nullopt},
        RuleCase{"AKeysDrawnTitleTooWideIsCut",
                 [](View* page) {
                     auto* key = new Button(QRectF(20, 100, 50, 44));
                     key->setTitle(QStringLiteral("输入选择"));
                     key->setTitleColor(Qt::black);
                     page->addSubview(key);
                 },
                 LintRule::TextCut},
        RuleCase{"AKeysFaintDrawnTitle",
                 [](View* page) {
                     auto* key = new Button(QRectF(20, 100, 120, 44));
                     key->setTitle(QStringLiteral("输入选择"));
                     key->setTitleColor(QColor(200, 200, 200));
                     page->addSubview(key);
                 },
                 LintRule::Contrast},
        RuleCase{"KeysOverKeys",
                 [](View* page) {
                     for (const qreal x : {20.0, 60.0}) {
                         auto* key = new Button(QRectF(x, 100, 80, 44));
                         key->setTitle(QStringLiteral("确定"));
                         key->setTitleColor(Qt::black);
                         key->setBackgroundColor(QColor(230, 230, 230));
                         page->addSubview(key);
                     }
                 },
                 LintRule::Overlap},
        // A chooser over a dimmed screen: what lies under the dim is only its backdrop, even
        // where it is faint or covered.
        RuleCase{"WhatADimmedOverlayCoversIsBackdrop",
                 [](View* page) {
                     label(page, QRectF(20, 100, 200, 24), QColor(200, 200, 200), 14);
                     auto* dim = new View(QRectF(0, 0, page->width(), page->height()));
                     dim->setBackgroundColor(QColor(0, 0, 0, 110));
                     page->addSubview(dim);
                     auto* panel = new View(QRectF(20, 200, page->width() - 40, 120));
                     panel->setBackgroundColor(Qt::white);
                     dim->addSubview(panel);
                     label(panel, QRectF(10, 10, 200, 24), Qt::black, 14);
                 },
                 std::nullopt},
        RuleCase{"TheOverlayItselfIsStillLookedAt",
                 [](View* page) {
                     auto* dim = new View(QRectF(0, 0, page->width(), page->height()));
                     dim->setBackgroundColor(QColor(0, 0, 0, 110));
                     page->addSubview(dim);
                     auto* panel = new View(QRectF(20, 200, page->width() - 40, 120));
                     panel->setBackgroundColor(QColor(40, 44, 52));
                     dim->addSubview(panel);
                     label(panel, QRectF(10, 10, 200, 24), QColor(0, 0, 0, 190), 12);
                 },
                 LintRule::Contrast},
        // A message laid over a screen without a dim must lie on a card of its own: black text
        // straight on a white page reads well and still passes for the page's own words.
        RuleCase{"AMessageOverAPageWithoutACardBlendsIn",
                 [](View* page) {
                     auto* layer = new View(QRectF(0, 0, page->width(), page->height()));
                     page->hostWindow()->addOverlay(layer);
                     label(layer, QRectF(40, 200, 200, 24), Qt::black, 15, QStringLiteral("网络不给力，请稍后再试"));
                 },
                 LintRule::Contrast},
        RuleCase{"AMessageOnADarkCardStandsOut",
                 [](View* page) {
                     auto* layer = new View(QRectF(0, 0, page->width(), page->height()));
                     page->hostWindow()->addOverlay(layer);
                     auto* card = new View(QRectF(30, 180, 220, 64));
                     card->setBackgroundColor(QColor(0, 0, 0, 204));
                     layer->addSubview(card);
                     label(card, QRectF(10, 20, 200, 24), Qt::white, 15, QStringLiteral("网络不给力，请稍后再试"));
                 },
                 std::nullopt},
        // The progress overlay's light card is white on a white page; its dark one stands out.
        RuleCase{"TheLightProgressCardVanishesOnAWhitePage",
                 [](View*) {
                     ProgressOverlay::shared().setDefaultStyle(ProgressOverlay::Style::Light);
                     ProgressOverlay::shared().showError(QStringLiteral("网络不给力，请稍后再试"));
                 },
                 LintRule::Contrast},
        RuleCase{"TheDarkProgressCardStandsOutOnAWhitePage",
                 [](View*) {
                     ProgressOverlay::shared().setDefaultStyle(ProgressOverlay::Style::Dark);
                     ProgressOverlay::shared().showError(QStringLiteral("网络不给力，请稍后再试"));
                 },
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvex::test
