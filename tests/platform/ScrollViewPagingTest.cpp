// A paging scroll view settles on whole pages.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

using ScrollViewPagingTest = ScreenViewsFixture;

// A three-page paging scroll view, dragged part of a page sideways, comes to rest on a page
// boundary.
TEST_F(ScrollViewPagingTest, PagingScrollViewSettlesOnWholePages)
{
    auto* scroll = new ScrollView(QRectF(0, 100, 375, 200));
    scroll->setPagingEnabled(true);
    scroll->setContentSize(QSizeF(375 * 3, 200));
    canvas()->addSubview(scroll);
    // The finger moves 200 points left, short of the 375-point page, yet the offset must end at
    // 375, the second page's start, not at 200.
    driver().drag(QPointF(300, 200), QPointF(100, 200), 20);
    advance(1);
    EXPECT_EQ(scroll->contentOffset(), QPointF(375, 0));
}

} // namespace
