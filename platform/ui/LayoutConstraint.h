#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>

// The edges and sizes a constraint speaks of, in points.
enum class LayoutAttribute { Left, Right, Top, Bottom, Width, Height };

// One linear rule of a view's frame: item.attribute = toItem.toAttribute × multiplier + constant.
// Without a second item the attribute equals the constant. The second item is the view itself
// (height = width × k), its superview (read in the superview's bounds) or a sibling (read in the
// shared superview's coordinates). The constant may change later; the frames follow at once.
class LayoutConstraint final {
public:
    LayoutConstraint(View* item, LayoutAttribute attribute, View* toItem, LayoutAttribute toAttribute,
                     qreal multiplier, qreal constant);

    [[nodiscard]] View* item() const { return m_item; }
    [[nodiscard]] LayoutAttribute attribute() const { return m_attribute; }
    [[nodiscard]] View* toItem() const { return m_toItem; }
    [[nodiscard]] LayoutAttribute toAttribute() const { return m_toAttribute; }
    [[nodiscard]] qreal multiplier() const { return m_multiplier; }
    [[nodiscard]] qreal constant() const { return m_constant; }
    void setConstant(qreal constant);

    // A name that code finds the constraint by later (View::constraintNamed).
    [[nodiscard]] QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

    // True when the rule sizes the item from itself alone (own width or height).
    [[nodiscard]] bool isOwnSize() const
    {
        const bool sizeAttribute = m_attribute == LayoutAttribute::Width || m_attribute == LayoutAttribute::Height;
        return sizeAttribute && (!m_toItem || m_toItem == m_item);
    }

private:
    QPointer<View> m_item;
    LayoutAttribute m_attribute;
    QPointer<View> m_toItem;
    LayoutAttribute m_toAttribute;
    qreal m_multiplier;
    qreal m_constant;
    QString m_identifier;
};
