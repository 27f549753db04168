#pragma once

#include <QString>

// One button of a guide category bar. Its users give the id their own meaning (fixed group ids,
// the server's category ids, local ids of the programme grid).
class CategoryModel {
public:
    QString name;
    qint64 cid = 0;
};
