#pragma once

#include <QStringList>
#include <QtGlobal>

class PanelGroupStack;
class View;

// The row of two square keys on top of the fan and air purifier panels: a group view named
// `name`, stacked next, `height` high on a 375-point screen, holding one RDSquareButton176 per outlet, spread
// evenly across the width. Returns the group.
View* addSquareKeyRow(PanelGroupStack& stack, const QString& name, const QStringList& outlets, qreal height);
