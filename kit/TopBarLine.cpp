#include "kit/TopBarLine.h"

#include "kit/CXBaseViewController.h"

#include <QEvent>
#include <QPoint>

#include <algorithm>

namespace {

constexpr qreal kLineHeight = 1;

} // namespace

TopBarLine::TopBarLine(View* parent, qreal belowWindowTop)
    : View(QRectF(0, belowWindowTop, parent->bounds().width(), kLineHeight))
    , m_parent(parent)
    , m_belowWindowTop(belowWindowTop)
{
    setName(QStringLiteral("lineView"));
    setBackgroundColor(CXBaseViewController::kLineColor);
    parent->addSubview(this);
    parent->installEventFilter(this);
    place();
}

bool TopBarLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parent.get()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::Show:
            place();
            break;
        default:
            break;
        }
    }
    return View::eventFilter(watched, event);
}

void TopBarLine::place()
{
    // Null once the parent is gone or being taken down past its View part.
    const View* parent = qobject_cast<const View*>(m_parent.get());
    if (!parent)
        return;
    // Where the parent starts in the window: 0 for a screen at the window's top, the bar's
    // bottom for one under a navigation bar.
    const auto* window = qobject_cast<const View*>(parent->window());
    const qreal parentTop = window ? parent->convertPointToView(QPointF(0, 0), window).y()
                                   : parent->mapTo(parent->window(), QPoint(0, 0)).y();
    const QRectF wanted(0, std::max<qreal>(0, m_belowWindowTop - parentTop), parent->bounds().width(), kLineHeight);
    if (frame() != wanted)
        setFrame(wanted);
}
