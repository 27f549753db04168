/*
 * Declares the stored Interact entity, version 1, with six attributes. proj_id is text and alone
 * forms its group, updateTime is a Date and isDynamic a Bool.
 */
#include "data/db/Interact.h"

EntityDescriptionPtr Interact::entityDescription()
{
    static const auto entity = EntityDescription::make<Interact>(
        QStringLiteral("Interact"), 1,
        {
            {QStringLiteral("proj_id"), AttributeType::String},
            {QStringLiteral("title"), AttributeType::String},
            {QStringLiteral("url"), AttributeType::String},
            {QStringLiteral("updateTime"), AttributeType::Date},
            {QStringLiteral("clickCount"), AttributeType::Integer},
            {QStringLiteral("isDynamic"), AttributeType::Bool},
        },
        {{QStringLiteral("proj_id")}});
    return entity;
}
