#pragma once

#include "data/records/CategoryModel.h"
#include "data/records/ChannelModel.h"

#include <QJsonArray>
#include <QList>

// The rows the channel table editor reads from the content server: the channel categories
// ("category_name", "category_id") and the channels of a category or a search ("id", "name",
// "tag_id"). Read leniently, in the server's order; an element that is no object gives an
// empty row rather than shifting the others.
class ChannelEditorAnswers final {
public:
    ChannelEditorAnswers() = delete;

    [[nodiscard]] static QList<CategoryModel> categoriesFrom(const QJsonArray& answer);
    [[nodiscard]] static QList<ChannelModel> channelsFrom(const QJsonArray& answer);
};
