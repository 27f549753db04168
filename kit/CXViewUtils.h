#pragma once

#include "platform/ui/NibRegistry.h"

#include <QColor>
#include <QString>

// Colours from six hex digits, with or without "0x"/"0X" in front and surrounding white space
// ("00FF00" green). Any other text (too short, too long, "#" in front) gives grey; a pair that
// does not start with a hex digit counts as 0.
[[nodiscard]] QColor cx_colorWithHexString(const QString& text);

// The first top-level object of the layout registered under T's class name that is a T (or a
// subclass of it), made without an owner; nullptr when there is none.
template <typename T>
[[nodiscard]] T* cx_loadFromNibNoOwner()
{
    return NibRegistry::instance().loadFirst<T>(QString::fromLatin1(T::staticMetaObject.className()));
}
