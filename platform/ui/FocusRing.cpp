#include "platform/ui/FocusRing.h"

#include "platform/ui/View.h"

#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A dark hairline, a bright band and a light hairline: it stands out on the blue backdrop, on
// white lists and on dark panels alike.
constexpr qreal kBandWidth = 3;
constexpr qreal kHairline = 1;
const QColor kBandColor(255, 176, 0);
const QColor kOuterColor(0, 0, 0, 140);
const QColor kInnerColor(255, 255, 255, 220);

} // namespace

void FocusRing::surround(View* view)
{
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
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
    show();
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
    // later would lie over the ring.
    if (watched != m_view)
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
    stroke(kHairline, kBandWidth, kBandColor);
    stroke(kHairline + kBandWidth, kHairline, kInnerColor);
}
