/*
 * Declares the stored Channel entity, version 1, with 23 attributes and two attribute groups: the
 * pair cid and providerId, and pgmCid alone. Programme times are Dates, while lengths and ids are
 * Integers. status is one Integer carrying the StatusBit bits. For example, 3 (liked and hidden)
 * is at least 2, so the channel leaves the guide, yet below 4, so it stays in the user's list.
 */
#include "data/db/Channel.h"

EntityDescriptionPtr Channel::entityDescription()
{
    // Built once on the first call and returned unchanged by every later call.
    static const auto entity = EntityDescription::make<Channel>(
        QStringLiteral("Channel"), 1,
        {
            {QStringLiteral("cid"), AttributeType::Integer},
            {QStringLiteral("providerId"), AttributeType::Integer},
            {QStringLiteral("name"), AttributeType::String},
            {QStringLiteral("icon"), AttributeType::String},
            {QStringLiteral("isHD"), AttributeType::Bool},
            {QStringLiteral("parentId"), AttributeType::Integer},
            {QStringLiteral("pgmCid"), AttributeType::Integer},
            {QStringLiteral("columnSortid"), AttributeType::Integer},
            {QStringLiteral("tagId"), AttributeType::String},
            {QStringLiteral("orderId"), AttributeType::Integer},
            {QStringLiteral("controlId"), AttributeType::Integer},
            {QStringLiteral("status"), AttributeType::Integer},
            {QStringLiteral("epgId"), AttributeType::Integer},
            {QStringLiteral("pid"), AttributeType::Integer},
            {QStringLiteral("curPGMName"), AttributeType::String},
            {QStringLiteral("curPGMTime"), AttributeType::Date},
            {QStringLiteral("curPGMLength"), AttributeType::Integer},
            {QStringLiteral("nextPGMName"), AttributeType::String},
            {QStringLiteral("nextPGMTime"), AttributeType::Date},
            {QStringLiteral("nextEpgId"), AttributeType::Integer},
            {QStringLiteral("playUrl"), AttributeType::String},
            {QStringLiteral("pgmPic"), AttributeType::String},
            {QStringLiteral("pgmPicType"), AttributeType::Integer},
        },
        {{QStringLiteral("cid"), QStringLiteral("providerId")}, {QStringLiteral("pgmCid")}});
    return entity;
}
