#pragma once

#include <QString>

// One channel category: a button of a guide category bar, or a server category of the channel
// table editor. Its users give the id their own meaning (fixed group ids, the server's category
// ids, local ids of the programme grid).
//
// It is declared here, below the guide and the remote setup, which both list categories; the
// guide's screens include it from guide/models/CategoryModel.h.
class CategoryModel {
public:
    QString name;
    qint64 cid = 0;
};
