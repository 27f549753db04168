/*
 * Maps the channel editor's server answers to category and channel models, one model per array
 * element in order, reading each field leniently through JsonLenient; a non-object element is read
 * from an empty object.
 */
#include "setup/models/ChannelEditorAnswers.h"

#include "data/records/JsonLenient.h"

#include <QJsonObject>
#include <QJsonValue>

QList<CategoryModel> ChannelEditorAnswers::categoriesFrom(const QJsonArray& answer)
{
    QList<CategoryModel> categories;
    categories.reserve(answer.size());
    for (const QJsonValue& value : answer) {
        const QJsonObject item = value.toObject();
        // The name comes first, matching the field order of CategoryModel's brace initialization.
        categories << CategoryModel{JsonLenient::textValue(item.value(QLatin1String("category_name"))),
                                    JsonLenient::int64Value(item.value(QLatin1String("category_id")))};
    }
    return categories;
}

QList<ChannelModel> ChannelEditorAnswers::channelsFrom(const QJsonArray& answer)
{
    QList<ChannelModel> models;
    models.reserve(answer.size());
    for (const QJsonValue& value : answer) {
        const QJsonObject item = value.toObject();
        ChannelModel model;
        // The lenient 64-bit id is converted to the unsigned cid.
        model.cid = quint64(JsonLenient::int64Value(item.value(QLatin1String("id"))));
        model.name = JsonLenient::textValue(item.value(QLatin1String("name")));
        // tag_id is kept as text, even though the id fields are read as numbers.
        model.tagId = JsonLenient::textValue(item.value(QLatin1String("tag_id")));
        models << model;
    }
    return models;
}
