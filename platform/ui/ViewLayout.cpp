/*
 * Owns a view's constraints as unique pointers and hands out raw pointers to them, each valid
 * until remove destroys its owner.
 */
#include "platform/ui/ViewLayout.h"

#include <algorithm>

QList<LayoutConstraint*> ViewLayout::constraints() const
{
    QList<LayoutConstraint*> list;
    list.reserve(qsizetype(m_constraints.size()));
    for (const auto& constraint : m_constraints)
        list.append(constraint.get());
    return list;
}

LayoutConstraint* ViewLayout::add(std::unique_ptr<LayoutConstraint> constraint)
{
    m_constraints.push_back(std::move(constraint));
    return m_constraints.back().get();
}

void ViewLayout::remove(const LayoutConstraint* constraint)
{
    // Destroys the matching constraint; a pointer not held changes nothing.
    std::erase_if(m_constraints, [constraint](const auto& held) { return held.get() == constraint; });
}

LayoutConstraint* ViewLayout::named(const QString& identifier) const
{
    // With duplicate identifiers, the earliest added wins.
    for (const auto& constraint : m_constraints) {
        if (constraint->identifier() == identifier)
            return constraint.get();
    }
    return nullptr;
}
