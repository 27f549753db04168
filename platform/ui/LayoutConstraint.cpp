/*
 * Stores a rule's operands and lays out its view again when the constant changes.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

LayoutConstraint::LayoutConstraint(View* item, LayoutAttribute attribute, View* toItem, LayoutAttribute toAttribute,
                                   qreal multiplier, qreal constant)
    : m_item(item)
    , m_attribute(attribute)
    , m_toItem(toItem)
    , m_toAttribute(toAttribute)
    , m_multiplier(multiplier)
    , m_constant(constant)
{
}

void LayoutConstraint::setConstant(qreal constant)
{
    // An unchanged constant triggers no layout pass.
    if (m_constant == constant)
        return;
    m_constant = constant;
    // The item is a QPointer, so a destroyed view reads as null and nothing is laid out.
    if (m_item)
        Layout::ruleChanged(m_item);
}
