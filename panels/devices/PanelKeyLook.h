#pragma once

#include <QList>
#include <QString>

class Button;

// Puts a panel key's look on a button: normal and highlighted images (empty names leave the
// button's own), a title, and optionally the title under the image, 4 points apart; such a title
// shrinks to fit the key rather than being cut. Disabled, the title is white at 30 % opacity.
void decoratePanelKey(Button* button, const QString& image, const QString& highlightedImage, const QString& title,
                      bool titleUnderImage);

// Gives the titles of the keys one size: the largest, at most the keys' own, at which every
// title fits the room its key gives it (not below half of their own size). Titles under their
// image keep their 4-point gap.
void fitTitlesInOneSize(const QList<Button*>& keys);
