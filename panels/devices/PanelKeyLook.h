#pragma once

#include "panels/devices/PanelDescription.h"

#include <QList>
#include <QString>

class Button;

// Puts a panel key's look on a button: normal and highlighted images (empty names leave the
// button's own) and a title where the placement says; a title under the image shrinks to fit the
// key rather than being cut. Disabled, the title is white at 30 % opacity.
void decoratePanelKey(Button* button, const QString& image, const QString& highlightedImage, const QString& title,
                      TitlePlacement placement);

// Gives the titles of the keys one size: the largest, at most the keys' own, at which every
// title fits the room its key gives it (not below half of their own size). Titles under their
// image keep their 4-point gap.
void fitTitlesInOneSize(const QList<Button*>& keys);
