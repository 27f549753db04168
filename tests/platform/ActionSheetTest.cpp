// Action sheets: the numbers of their buttons and the lines between their rows.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// Records the buttons a sheet reports.
struct SheetLog : ActionSheetDelegate {
    // Indices in the order the delegate received them. The first test shares one log between both
    // sheets, so the second sheet's index is appended after the first's.
    QList<int> clicked;
    void actionSheetClickedButtonAtIndex(ActionSheet*, int index) override { clicked.append(index); }
};

using ActionSheetTest = ScreenViewsFixture;

// With one destructive title and two other titles, the destructive button takes 0, the others take
// 1 and 2, and cancel comes last at 1 + 2 = 3.
TEST_F(ActionSheetTest, ActionSheetNumbersDestructiveFirstAndCancelLast)
{
    SheetLog log;
    auto* sheet = new ActionSheet(QStringLiteral("联系客服"), &log, QStringLiteral("取消"), QStringLiteral("删除"),
                                  {QStringLiteral("发邮件"), QStringLiteral("复制邮箱")});
    sheet->showInView();
    // The extra 0.05 s lets the slide-in animation finish before anything is tapped.
    advance(ActionSheet::kSlideDuration + 0.05);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    // This is the second of the other titles, so it reports 2 because the destructive button
    // already holds 0.
    driver().tapText(QStringLiteral("复制邮箱"));
    EXPECT_EQ(log.clicked, QList<int>({2}));

    // With no title and no destructive button, the single other title takes 0 and cancel moves to
    // 1.
    auto* again = new ActionSheet(QString(), &log, QStringLiteral("取消"), QString(), {QStringLiteral("发邮件")});
    again->showInView();
    advance(ActionSheet::kSlideDuration + 0.05);
    // This point is taken to be on the dimmed screen outside the sheet, and the tap reports the
    // cancel index 1.
    driver().tapAt(window(), QPointF(180, 100));
    EXPECT_EQ(log.clicked, QList<int>({2, 1})) << "a tap on the dimmed screen cancels";
}

// Every pair of neighbouring rows (the title's included) has a line of one colour between them,
// whatever lies under the sheet: over a dark screen the lines must not show the screen.
TEST_F(ActionSheetTest, ActionSheetRowsAreEachSeparatedByAVisibleLine)
{
    // A dark backdrop makes any see-through gap between rows show a colour different from the
    // line.
    canvas()->setBackgroundColor(QColor(20, 40, 120));
    const QStringList rows{QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"), QStringLiteral("QQ"),
                           QStringLiteral("新浪微博"), QStringLiteral("邮件"), QStringLiteral("短信")};
    auto* sheet = new ActionSheet(QStringLiteral("分享到"), nullptr, QStringLiteral("取消"), QString(), rows);
    sheet->showInView();
    advance(ActionSheet::kSlideDuration + 0.05);
    const QImage shown = window()->grab().toImage();
    // Maps a view's origin into window coordinates so its rectangle indexes the grabbed image.
    const auto pixelRect = [this](const QWidget* view) { return QRect(view->mapTo(window(), QPoint(0, 0)), view->size()); };

    auto* title = qobject_cast<View*>(driver().findByText(QStringLiteral("分享到")));
    ASSERT_TRUE(title);
    // The title comes first, then each button in index order, so neighbouring entries are
    // neighbouring rows.
    QList<QRect> stack{pixelRect(title)};
    for (int i = 0; i < rows.size(); ++i)
        stack << pixelRect(sheet->buttonAtIndex(i));
    // Pixel (5, 5) is taken to lie outside the sheet, so it gives the dimmed screen's colour.
    const QColor dimmedScreen = shown.pixelColor(5, 5);
    std::optional<QColor> line;
    for (int i = 1; i < stack.size(); ++i) {
        const int x = stack.at(i).center().x();
        // QRect::bottom() is top + height - 1, so the gap spans above + 1 to below - 1. For
        // example, above 100 and below 102 leaves the single pixel 101.
        const int above = stack.at(i - 1).bottom();
        const int below = stack.at(i).top();
        ASSERT_GT(below - above, 1) << "no pixel between rows " << i - 1 << " and " << i;
        for (int y = above + 1; y < below; ++y) {
            const QColor pixel = shown.pixelColor(x, y);
            EXPECT_NE(pixel, dimmedScreen) << "the screen shows between rows " << i - 1 << " and " << i;
            // Compared with the row's own bottom pixel, so a gap filled with the row colour counts
            // as no line.
            EXPECT_NE(pixel, shown.pixelColor(x, above)) << "no line between rows " << i - 1 << " and " << i;
            // The first gap pixel found fixes the line colour, and every later gap pixel in every
            // pair must match it.
            if (!line)
                line = pixel;
            EXPECT_EQ(pixel, *line) << "between rows " << i - 1 << " and " << i;
        }
    }
    // The sheet has no delegate, so dismissing through the cancel index records nothing.
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex());
}

} // namespace
