/*
 * Declares the stored ChannelRecent entity, version 1. Its one group pairs providerId with cid,
 * matching one row per channel and operator, and timestamp is a Date.
 */
#include "data/db/ChannelRecent.h"

EntityDescriptionPtr ChannelRecent::entityDescription()
{
    static const auto entity = EntityDescription::make<ChannelRecent>(
        QStringLiteral("ChannelRecent"), 1,
        {
            {QStringLiteral("cid"), AttributeType::Integer},
            {QStringLiteral("providerId"), AttributeType::Integer},
            {QStringLiteral("timestamp"), AttributeType::Date},
            {QStringLiteral("areaid"), AttributeType::Integer},
        },
        {{QStringLiteral("providerId"), QStringLiteral("cid")}});
    return entity;
}
