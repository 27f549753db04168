// Boxes drawn once per size and look and copied after: their borders and round corners show
// the pixels of drawing them in place, whichever box was drawn before.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// A view's border, however tall the view, has the pixels of the rectangle stroked once, at the
// density it is drawn at. Opaque bordered boxes are drawn once per size and look and copied
// after: the copy must show those pixels too.
struct BorderCase {
    const char* name;
    QSize size;
    qreal width;
    qreal density = 1;
};

QColor cardBorder()
{
    QColor border(170, 170, 170);
    border.setAlphaF(0.6);
    return border;
}

// `size` points at `density`, filled with the colour under a view.
QImage canvasImage(QSize size, qreal density)
{
    QImage image(size * density, QImage::Format_RGB32);
    image.setDevicePixelRatio(density);
    image.fill(QColor(242, 242, 242));
    return image;
}

QImage drawnView(QSize size, qreal density, const QColor& fill, const QColor& border, qreal width)
{
    View view(QRectF(QPointF(0, 0), QSizeF(size)));
    view.setBackgroundColor(fill);
    view.setBorderColor(border);
    view.setBorderWidth(width);
    QImage drawn = canvasImage(size, density);
    view.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    return drawn;
}

// The box painted by hand: its fill, then the rectangle stroked once inside its edge.
QImage strokedBox(QSize size, qreal density, const QColor& fill, const QColor& border, qreal width)
{
    QImage expected = canvasImage(size, density);
    QPainter painter(&expected);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    painter.fillRect(rect, fill);
    QPen pen(border, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    painter.end();
    return expected;
}

class BorderPixels : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderPixels, AreThoseOfOneStrokeOfTheRectangle)
{
    const BorderCase& row = GetParam();
    // Twice: the first drawing and the copy of it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(drawnView(row.size, row.density, Qt::white, cardBorder(), row.width),
                  strokedBox(row.size, row.density, Qt::white, cardBorder(), row.width));
    }
}

INSTANTIATE_TEST_SUITE_P(Views, BorderPixels,
                         ::testing::Values(BorderCase{"ThinCard", QSize(116, 183), 1.0 / 3},
                                           BorderCase{"HalfPointTall", QSize(40, 300), 0.5},
                                           BorderCase{"OnePointJustOverABand", QSize(375, 65), 1},
                                           BorderCase{"TwoPointsTall", QSize(90, 257), 2},
                                           BorderCase{"HalfPointCardAtDoubleDensity", QSize(116, 183), 0.5, 2},
                                           BorderCase{"OnePointAtTripleDensity", QSize(60, 150), 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes of one size that differ in a fill, a border colour or width each show their own look,
// whichever was drawn before them, and a box of another size shows its border at its own edge.
TEST(BoxLooks, EachBoxShowsItsOwnLookWhicheverWasDrawnBefore)
{
    struct Look {
        const char* name;
        QSize size;
        QColor fill;
        QColor border;
        qreal width;
    };
    const Look looks[] = {
        {"the card", QSize(116, 183), Qt::white, cardBorder(), 1},
        {"another border colour", QSize(116, 183), Qt::white, QColor(200, 32, 32), 1},
        {"another fill", QSize(116, 183), QColor(250, 240, 200), cardBorder(), 1},
        {"a wider border", QSize(116, 183), Qt::white, cardBorder(), 3},
        {"taller", QSize(116, 240), Qt::white, cardBorder(), 1},
        {"narrower", QSize(80, 183), Qt::white, cardBorder(), 1},
        {"the card again", QSize(116, 183), Qt::white, cardBorder(), 1},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        EXPECT_EQ(drawnView(look.size, 1, look.fill, look.border, look.width),
                  strokedBox(look.size, 1, look.fill, look.border, look.width));
    }
}

// Boxes with round corners are drawn once per size and look on a clear picture and laid over
// what is under them: each shows the same pixels as drawing it in place (within two steps of
// 255 where it blends: the rim, a see-through fill), its corners letting the canvas show,
// whichever box was drawn before.
int largestChannelStep(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST(RoundBoxLooks, EachShowsTheDrawingInPlaceWhicheverWasDrawnBefore)
{
    struct Look {
        const char* name;
        QSize size;
        qreal density;
        QColor fill;
        QColor border;
        qreal width;
        qreal radius;
    };
    QColor seeThrough(30, 90, 200);
    seeThrough.setAlphaF(0.5);
    const Look looks[] = {
        {"a rocker", QSize(60, 150), 1, QColor(40, 40, 40), QColor(90, 90, 90), 1.5, 30},
        {"a smaller radius", QSize(60, 150), 1, QColor(40, 40, 40), QColor(90, 90, 90), 1.5, 8},
        {"no border", QSize(60, 150), 1, QColor(40, 40, 40), QColor(90, 90, 90), 0, 30},
        {"a see-through fill", QSize(60, 150), 1, seeThrough, QColor(90, 90, 90), 1, 12},
        {"a border only", QSize(60, 150), 1, Qt::transparent, QColor(200, 32, 32), 2, 12},
        {"at double density", QSize(60, 150), 2, QColor(40, 40, 40), QColor(90, 90, 90), 1.5, 30},
        {"the rocker again", QSize(60, 150), 1, QColor(40, 40, 40), QColor(90, 90, 90), 1.5, 30},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        QImage expected = canvasImage(look.size, look.density);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF rect(QPointF(0, 0), QSizeF(look.size));
            if (look.fill.alpha() > 0) {
                QPainterPath path;
                path.addRoundedRect(rect, look.radius, look.radius);
                painter.fillPath(path, look.fill);
            }
            if (look.width > 0) {
                painter.setPen(QPen(look.border, look.width));
                painter.setBrush(Qt::NoBrush);
                const qreal half = look.width / 2;
                painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), look.radius, look.radius);
            }
        }
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            View view(QRectF(QPointF(0, 0), QSizeF(look.size)));
            view.setBackgroundColor(look.fill);
            view.setBorderColor(look.border);
            view.setBorderWidth(look.width);
            view.setCornerRadius(look.radius);
            QImage drawn = canvasImage(look.size, look.density);
            view.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_LE(largestChannelStep(drawn, expected), 2);
            // The very corner is outside the box: the canvas shows there.
            EXPECT_EQ(drawn.pixelColor(0, 0), QColor(242, 242, 242));
        }
    }
}

} // namespace
