/*
 * Stacks a row of square keys. The row is a plain View added through the stack at the scaled
 * height. Each key keeps its own frame size and is centred in an equal share of the screen width.
 */
#include "panels/devices/SquareKeyRow.h"

#include "kit/ScreenMetrics.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDSquareButton176.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/View.h"

namespace {


} // namespace

View* addSquareKeyRow(PanelGroupStack& stack, const QString& name, const QStringList& outlets, qreal height)
{
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal rowHeight = ScreenMetrics::scaled(height, w, ScreenMetrics::kPanelDesignWidth);
    View* row = stack.add<View>(name, rowHeight);
    for (int i = 0; i < outlets.size(); ++i) {
        auto* key = new RDSquareButton176();
        key->setName(outlets.at(i));
        const QSizeF size = key->frame().size();
        // Each key centred in its share of the width.
        const qreal share = w / outlets.size();
        // E.g. 375 wide, two 100-point keys and a 120 row give shares of 187.5, x at 43.75 and
        // 231.25, and y at 10.
        key->setFrame(QRectF(QPointF(share * i + (share - size.width()) / 2, (rowHeight - size.height()) / 2), size));
        row->addSubview(key);
    }
    return row;
}
