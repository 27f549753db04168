/*
 * Declares the stored OrderedLivPgm entity, version 1, with twelve attributes grouped by the pair
 * pid and cid. The channel's control id and the broadcast time are text, while cid, pid, epgId and
 * the duration are Integers.
 */
#include "data/db/OrderedLivPgm.h"

EntityDescriptionPtr OrderedLivPgm::entityDescription()
{
    // Built once on the first call, then the same description is returned each time.
    static const auto entity = EntityDescription::make<OrderedLivPgm>(
        QStringLiteral("OrderedLivPgm"), 1,
        {
            {QStringLiteral("cid"), AttributeType::Integer},
            {QStringLiteral("channel_name"), AttributeType::String},
            {QStringLiteral("channel_icon"), AttributeType::String},
            {QStringLiteral("channel_controlId"), AttributeType::String},
            {QStringLiteral("pid"), AttributeType::Integer},
            {QStringLiteral("epgId"), AttributeType::Integer},
            {QStringLiteral("pgm_name"), AttributeType::String},
            {QStringLiteral("broadcast_time"), AttributeType::String},
            {QStringLiteral("curr_duration"), AttributeType::Integer},
            {QStringLiteral("pgm_imgSrc"), AttributeType::String},
            {QStringLiteral("pgm_type"), AttributeType::Integer},
            {QStringLiteral("pgm_imgType"), AttributeType::Integer},
        },
        {{QStringLiteral("pid"), QStringLiteral("cid")}});
    return entity;
}
