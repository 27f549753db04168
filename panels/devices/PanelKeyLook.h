#pragma once

#include <QString>

class Button;

// Puts a panel key's look on a button: normal and highlighted images (empty names leave the
// button's own), a title, and optionally the title under the image, 4 points apart; such a title
// shrinks to fit the key rather than being cut. Disabled, the title is white at 30 % opacity.
void decoratePanelKey(Button* button, const QString& image, const QString& highlightedImage, const QString& title,
                      bool titleUnderImage);
