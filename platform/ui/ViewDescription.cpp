#include "platform/ui/ViewDescription.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QJsonObject>
#include <QRect>
#include <QWidget>

namespace {

// Whether the widget is on its way somewhere: its frame, or a frame around it, animated (a screen
// sliding in, a sheet coming up, a list scrolled to a place), or a list around it gliding on.
bool isMoving(const QWidget* widget)
{
    const auto* view = qobject_cast<const View*>(widget);
    if (!view)
        return false;
    if (view->isMoving())
        return true;
    const auto* scroll = qobject_cast<const ScrollView*>(view);
    return scroll && scroll->isDecelerating();
}

void describeChildren(const QWidget* window, const QWidget* parent, const QRect& clip, bool parentMoving, QJsonArray& entries)
{
    // A widget's children are kept in stacking order: the first is painted first.
    for (const QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisible())
            continue;
        const QRect place = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) & clip;
        if (place.isEmpty())
            continue;
        const bool moving = parentMoving || isMoving(widget);
        // A button's own title label is the button's title, listed with the button.
        const bool titleOfButton = qobject_cast<const Label*>(widget) && qobject_cast<const Button*>(parent);
        const QString text = ViewDescription::textOf(widget);
        if (!titleOfButton && (!widget->objectName().isEmpty() || !text.isEmpty())) {
            // Where a tool reading the screen finds it: in the screen's own pixels.
            const qreal ratio = window->devicePixelRatioF();
            const QRect onScreen = ratio == 1.0 ? place
                                                : QRect(qRound(place.x() * ratio), qRound(place.y() * ratio),
                                                        qRound(place.width() * ratio), qRound(place.height() * ratio));
            QJsonObject entry{{QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
                              {QStringLiteral("x"), onScreen.x()},
                              {QStringLiteral("y"), onScreen.y()},
                              {QStringLiteral("w"), onScreen.width()},
                              {QStringLiteral("h"), onScreen.height()}};
            if (!widget->objectName().isEmpty())
                entry.insert(QStringLiteral("name"), widget->objectName());
            if (!text.isEmpty())
                entry.insert(QStringLiteral("text"), text);
            // A control keeps its own enabled state (it still takes the touches it refuses).
            const auto* control = qobject_cast<const Control*>(widget);
            if (control ? !control->isEnabled() : !widget->isEnabled())
                entry.insert(QStringLiteral("enabled"), false);
            if (moving)
                entry.insert(QStringLiteral("moving"), true);
            entries.append(entry);
        }
        describeChildren(window, widget, place, moving, entries);
    }
}

} // namespace

QJsonArray ViewDescription::describe(const QWidget* window)
{
    QJsonArray entries;
    if (window && window->isVisible())
        describeChildren(window, window, window->rect(), isMoving(window), entries);
    return entries;
}

QString ViewDescription::textOf(const QWidget* view)
{
    if (const auto* label = qobject_cast<const Label*>(view))
        return label->text();
    if (const auto* button = qobject_cast<const Button*>(view))
        return button->currentTitle();
    if (const auto* field = qobject_cast<const TextField*>(view)) {
        // A password is told by its length only, as the field itself shows it: the description is
        // a file other programs read.
        if (field->isSecureTextEntry())
            return QString(field->text().size(), QChar(0x25CF));
        return field->text();
    }
    if (const auto* textView = qobject_cast<const TextView*>(view))
        return textView->text();
    return {};
}
