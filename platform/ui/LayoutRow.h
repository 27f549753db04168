#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QtGlobal>

// Views of one container spread across its width: each keeps its own width, and the spaces
// between neighbours are equal. With EqualSpaces the space before the first and after the last
// equal the inner ones too (n + 1 spaces); with FixedInsets they are the given insets.
struct LayoutRow {
    enum class Ends { EqualSpaces, FixedInsets };

    QList<QPointer<View>> views;
    Ends ends = Ends::EqualSpaces;
    qreal leadingInset = 0;
    qreal trailingInset = 0;
};
