#include "platform/ui/FocusRing.h"

#include "platform/ui/View.h"

#include <QEvent>
#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace {

// A dark hairline, a bright band and a light hairline: it stands out on the blue backdrop, on
// white lists and on dark panels alike.
constexpr qreal kBandWidth = 3;
constexpr qreal kHairline = 1;
const QColor kBandColor(255, 176, 0);
// On an edge of amber or orange (pixels of a hue this far from the band's, this saturated and
// bright) the band is blue instead.
const QColor kBandOnAmberColor(0, 92, 230);
constexpr int kAmberHueReach = 30;
constexpr qreal kAmberLeastSaturation = 0.45;
constexpr qreal kAmberLeastValue = 0.55;
// The edge read for the view's look: the strip the band covers, where at least this share of what
// the view draws there (pixels at least this opaque) is amber or orange.
constexpr int kEdgeDepth = 5;
constexpr qreal kAmberLeastShare = 0.3;
constexpr int kLeastDrawnAlpha = 128;
const QColor kOuterColor(0, 0, 0, 140);
const QColor kInnerColor(255, 255, 255, 220);

} // namespace

void FocusRing::surround(View* view)
{
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    m_viewAddress = view;
    if (!view) {
        hide();
        setParent(nullptr);
        return;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setParent(view);
    setObjectName(QStringLiteral("focusRing"));
    view->installEventFilter(this);
    follow();
    chooseBand();
    show();
}

void FocusRing::chooseBand()
{
    m_band = kBandColor;
    if (!m_view || m_view->width() <= 2 * kEdgeDepth || m_view->height() <= 2 * kEdgeDepth)
        return;
    // The view as it draws itself, without the ring.
    const bool shown = isVisible();
    hide();
    const QImage look = m_view->grab().toImage();
    if (shown)
        show();
    // The share of the edge's drawn pixels that are amber or orange.
    qint64 drawn = 0;
    qint64 amber = 0;
    for (int y = 0; y < look.height(); ++y) {
        for (int x = 0; x < look.width(); ++x) {
            if (x >= kEdgeDepth && x < look.width() - kEdgeDepth && y >= kEdgeDepth && y < look.height() - kEdgeDepth)
                continue;
            const QColor pixel = look.pixelColor(x, y);
            if (pixel.alpha() < kLeastDrawnAlpha)
                continue;
            ++drawn;
            const int hue = pixel.hsvHue();
            if (hue >= 0 && std::abs(hue - kBandColor.hsvHue()) <= kAmberHueReach && pixel.hsvSaturationF() >= kAmberLeastSaturation
                && pixel.valueF() >= kAmberLeastValue)
                ++amber;
        }
    }
    if (drawn > 0 && amber >= kAmberLeastShare * drawn)
        m_band = kBandOnAmberColor;
}

void FocusRing::follow()
{
    if (!m_view)
        return;
    setGeometry(m_view->rect());
    raise();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    // A view may change size while it has the focus (a cell laid out again), and a subview added
    // later would lie over the ring. The view is known by its address: its events come here
    // while it is being destroyed too, when it may no longer be taken for a view.
    if (watched != m_viewAddress)
        return false;
    if (event->type() == QEvent::Resize)
        follow();
    // The new subview is raised only after it was added: the ring goes over it once that is done.
    else if (event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &FocusRing::follow, Qt::QueuedConnection);
    return false;
}

bool FocusRing::covered() const
{
    // Whatever came over the view (an alert, a sheet, another screen) hides its ring too: the
    // keyboard is not there while that is up.
    QWidget* top = m_view->window();
    QWidget* atMiddle = top->childAt(m_view->mapTo(top, m_view->rect().center()));
    return atMiddle != m_view && !m_view->isAncestorOf(atMiddle);
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (!m_view || covered())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::max<qreal>(m_view->cornerRadius(), kBandWidth);
    const auto stroke = [&](qreal inset, qreal width, const QColor& color) {
        const qreal middle = inset + width / 2;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(middle, middle, -middle, -middle), std::max<qreal>(radius - middle, 0),
                            std::max<qreal>(radius - middle, 0));
        painter.strokePath(path, QPen(color, width));
    };
    stroke(0, kHairline, kOuterColor);
    stroke(kHairline, kBandWidth, m_band.isValid() ? m_band : kBandColor);
    stroke(kHairline + kBandWidth, kHairline, kInnerColor);
}
