/*
 * Declares the stored AreaChannel entity, version 1, with five attributes. channelIds and
 * deletedIds are text, and providerId with tagIds form its one attribute group.
 */
#include "data/db/AreaChannel.h"

EntityDescriptionPtr AreaChannel::entityDescription()
{
    static const auto entity = EntityDescription::make<AreaChannel>(
        QStringLiteral("AreaChannel"), 1,
        {
            {QStringLiteral("providerId"), AttributeType::Integer},
            {QStringLiteral("tagIds"), AttributeType::String},
            {QStringLiteral("channelIds"), AttributeType::String},
            {QStringLiteral("cityId"), AttributeType::Integer},
            {QStringLiteral("deletedIds"), AttributeType::String},
        },
        {{QStringLiteral("providerId"), QStringLiteral("tagIds")}});
    return entity;
}
