#pragma once

#include <QtGlobal>

// Hears a tap on a post's thumbnail.
class WeiBoImagesDelegate {
public:
    virtual ~WeiBoImagesDelegate() = default;
    virtual void showWeiboImagesForRow(quint64 row) = 0;
};
