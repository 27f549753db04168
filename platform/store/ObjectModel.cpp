/*
 * Indexes the given entities by name, ending the process on a null entity or a repeated name.
 */
#include "platform/store/ObjectModel.h"

#include <QtDebug>

ObjectModel::ObjectModel(QList<EntityDescriptionPtr> entities)
    : m_entities(std::move(entities))
{
    for (const auto& entity : std::as_const(m_entities)) {
        // Checked before inserting, so a repeated name never silently replaces the first entity.
        if (!entity || m_byName.contains(entity->name()))
            qFatal("Object model with a missing or repeated entity");
        m_byName.insert(entity->name(), entity);
    }
}
