/*
 * Loads a registered nib with the view as owner; the builder's contentFor call returns the view
 * itself while m_loadingNib is set. Afterwards the view takes back its own size, and for FixedSize
 * it constrains itself to the screen width.
 */
#include "panels/kit/NibBackedView.h"

#include "panels/PanelsLog.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

namespace {

// Height per point of width for FixedSize: 375 points wide gives 209 high, and 320 gives about
// 178.3.
constexpr qreal kFixedHeightRatio = 209.0 / 375.0;

} // namespace

NibBackedView::NibBackedView(const QRectF& frame)
    : View(frame)
{
}

View* NibBackedView::contentFor(QObject* owner, const QSizeF& designSize)
{
    auto* self = qobject_cast<NibBackedView*>(owner);
    if (self && self->m_loadingNib) {
        self->setSize(designSize);
        return self;
    }
    auto* content = new View(QRectF(QPointF(0, 0), designSize));
    content->setName(QStringLiteral("view"));
    return content;
}

void NibBackedView::setupFromNib(const QString& nibName, Attachment attachment)
{
    if (!NibRegistry::instance().contains(nibName)) {
        qCCritical(lcPanels).noquote() << QStringLiteral("The layout \"%1\" is not registered").arg(nibName);
        return;
    }
    // The keys are placed at the nib's design size, then follow the view to its own size (a
    // view of fixed size takes it from its rules below).
    const QSizeF ownSize = frame().size();
    // The flag brackets only the load, so a builder run at any other time gets a new content view.
    m_loadingNib = true;
    View* content = NibRegistry::instance().loadFirst<View>(nibName, this);
    m_loadingNib = false;
    // Building resized the view to the design size; a FixedSize view keeps that size until its
    // width and height rules below apply.
    if (attachment != Attachment::FixedSize && frame().size() != ownSize)
        setSize(ownSize);
    if (!content) {
        qCCritical(lcPanels).noquote() << QStringLiteral("The layout \"%1\" holds no view").arg(nibName);
        return;
    }

    if (content != this) {
        content->setFrame(bounds());
        if (attachment == Attachment::Autoresizing)
            Layout::setAutoresizingMask(content, AutoresizingMask::FlexibleSize);
        else
            kit::pinEdges(content, this);
        addSubview(content);
    }
    if (attachment == Attachment::FixedSize) {
        const qreal w = keyScreenWidth();
        Layout::width(this, w);
        Layout::height(this, w * kFixedHeightRatio);
    }
}
