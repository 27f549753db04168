/*
 * Declares the stored Section entity, version 1. Its one group pairs cid with sid; display is a
 * Bool and datetime a Date.
 */
#include "data/db/Section.h"

EntityDescriptionPtr Section::entityDescription()
{
    static const auto entity = EntityDescription::make<Section>(
        QStringLiteral("Section"), 1,
        {
            {QStringLiteral("sid"), AttributeType::Integer},
            {QStringLiteral("cid"), AttributeType::Integer},
            {QStringLiteral("name"), AttributeType::String},
            {QStringLiteral("display"), AttributeType::Bool},
            {QStringLiteral("datetime"), AttributeType::Date},
        },
        {{QStringLiteral("cid"), QStringLiteral("sid")}});
    return entity;
}
