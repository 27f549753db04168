/*
 * Builds the store's object model on each call from the entity descriptions of every table. These
 * are the app's record classes, two news tables described here as plain objects, and the engine's
 * entities, which are appended last. DBHelper keeps the result and gives it to its coordinator.
 */
#include "data/AppObjectModel.h"

#include "data/DBHelper.h"
#include "data/db/AreaChannel.h"
#include "data/db/Channel.h"
#include "data/db/ChannelRecent.h"
#include "data/db/Interact.h"
#include "data/db/OrderedLivPgm.h"
#include "data/db/Section.h"
#include "engine/CXDBManager.h"

std::shared_ptr<const ObjectModel> AppObjectModel::make()
{
    // The two news tables have no record class, so they are plain ManagedObject rows. They are
    // named by DBHelper's constants so that DBHelper's fetches by entity name find them.
    QList<EntityDescriptionPtr> entities{
        Channel::entityDescription(),
        AreaChannel::entityDescription(),
        ChannelRecent::entityDescription(),
        OrderedLivPgm::entityDescription(),
        Section::entityDescription(),
        Interact::entityDescription(),
        EntityDescription::make<ManagedObject>(QString::fromLatin1(DBHelper::kNewsFavoriteEntity), 1,
                                               {{QStringLiteral("articleId"), AttributeType::Integer},
                                                {QStringLiteral("title"), AttributeType::String},
                                                {QStringLiteral("saveDate"), AttributeType::Date}},
                                               {{QStringLiteral("articleId")}}),
        EntityDescription::make<ManagedObject>(QString::fromLatin1(DBHelper::kNewsCategoryEntity), 1,
                                               {{QStringLiteral("sid"), AttributeType::Integer},
                                                {QStringLiteral("name"), AttributeType::String},
                                                {QStringLiteral("pgmId"), AttributeType::Integer},
                                                {QStringLiteral("display"), AttributeType::Bool},
                                                {QStringLiteral("order"), AttributeType::Integer}},
                                               {{QStringLiteral("sid")}}),
    };
    // The engine's entities come after the app's; because the model holds both, the app's store
    // can also answer for engine tables such as its remotes.
    entities << CXDBManager::engineEntities();
    // The model is shared and const, so one copy can be cached by DBHelper and held by the
    // coordinator.
    return std::make_shared<ObjectModel>(entities);
}
