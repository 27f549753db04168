#pragma once

#include "platform/store/EntityDescription.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// The entities a store stack works with. Two stacks may open one file with different models:
// each creates and extends the tables of its own entities and leaves the others alone, so the
// app's stack lists the engine's entities next to its own when it reads them.
class ObjectModel final {
public:
    explicit ObjectModel(QList<EntityDescriptionPtr> entities);

    [[nodiscard]] const QList<EntityDescriptionPtr>& entities() const { return m_entities; }
    // Null when the model has no entity of that name.
    [[nodiscard]] EntityDescriptionPtr entity(const QString& name) const { return m_byName.value(name); }

private:
    QList<EntityDescriptionPtr> m_entities;
    QHash<QString, EntityDescriptionPtr> m_byName;
};
