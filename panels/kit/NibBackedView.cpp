#include "panels/kit/NibBackedView.h"

#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

#include <QDebug>

#include <stdexcept>

namespace {

constexpr qreal kFixedHeightRatio = 209.0 / 375.0;

} // namespace

NibBackedView::NibBackedView(const QRectF& frame)
    : View(frame)
{
}

View* NibBackedView::loadViewFromNib(const QString& nibName)
{
    if (!NibRegistry::instance().contains(nibName)) {
        const QString message = QStringLiteral("The layout \"%1\" is not registered").arg(nibName);
        qCritical().noquote() << message;
        throw std::runtime_error(message.toStdString());
    }
    View* content = NibRegistry::instance().loadFirst<View>(nibName, this);
    if (!content) {
        const QString message = QStringLiteral("The layout \"%1\" holds no view").arg(nibName);
        qCritical().noquote() << message;
        throw std::runtime_error(message.toStdString());
    }
    return content;
}

void NibBackedView::setupFromNib(const QString& nibName, Attachment attachment)
{
    m_view = loadViewFromNib(nibName);
    switch (attachment) {
    case Attachment::Autoresizing:
        m_view->setFrame(bounds());
        Layout::setAutoresizingMask(m_view, AutoresizingMask::FlexibleSize);
        addSubview(m_view);
        break;
    // The content gets its rules before it joins the view, which then lays out once.
    case Attachment::EdgeConstraints:
        m_view->setFrame(bounds());
        kit::pinEdges(m_view, this);
        addSubview(m_view);
        break;
    case Attachment::FixedSize: {
        const qreal w = keyScreenWidth();
        Layout::width(this, w);
        Layout::height(this, w * kFixedHeightRatio);
        kit::pinEdges(m_view, this);
        addSubview(m_view);
        break;
    }
    }
}
