/*
 * Keeps named marks as rows in the context's own store. isSet looks for at most one row with the
 * name and gives no answer when the fetch fails. set inserts a row with the name and the
 * scheduler's current time unless one is found.
 */
#include "engine/StoreMark.h"

#include "platform/store/ManagedObjectContext.h"

#include "platform/core/Scheduler.h"

EntityDescriptionPtr StoreMark::entityDescription()
{
    static const auto entity = EntityDescription::make<StoreMark>(
        QStringLiteral("StoreMark"), 1,
        {
            {QStringLiteral("name"), AttributeType::String},
            {QStringLiteral("setAt"), AttributeType::Date}
        },
        {{QStringLiteral("name")}});
    return entity;
}

std::optional<bool> StoreMark::isSet(ManagedObjectContext& context, const QString& name)
{
    bool ok = false;
    const auto marks = context.fetch<StoreMark>(Predicate::equal(QStringLiteral("name"), name), {}, 1, &ok);
    if (!ok)
        return std::nullopt;
    return !marks.isEmpty();
}

void StoreMark::set(ManagedObjectContext& context, const QString& name)
{
    // An unreadable store counts as unset here, so a mark is still inserted.
    if (isSet(context, name).value_or(false))
        return;
    auto mark = context.insert<StoreMark>();
    if (!mark)
        return;
    mark->setString(QStringLiteral("name"), name);
    mark->setValue(QStringLiteral("setAt"), Scheduler::instance().currentDateTime());
}
