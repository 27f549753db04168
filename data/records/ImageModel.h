#pragma once

#include <QString>

// One picture of a news item: its address and caption.
class ImageModel {
public:
    QString imageUrl;
    QString desc;
};
