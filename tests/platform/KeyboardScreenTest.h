#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/ScreenTest.h"

#include <QRectF>
#include <QString>
#include <QStringList>

// A white screen in the window to lay controls on, driven by real key events: what the keyboard
// tests of the platform share.
class KeyboardScreenTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = new ViewController();
        screen->view()->setBackgroundColor(Qt::white);
        window()->setRootViewController(screen);
    }

    static QString focusedName()
    {
        View* focused = KeyboardFocus::focusedView();
        return focused ? focused->name() : QString();
    }

    static Button* namedButton(const QString& name, const QRectF& frame)
    {
        auto* button = new Button(frame);
        button->setName(name);
        button->setTitle(name);
        button->setBackgroundColor(QColor(230, 230, 230));
        return button;
    }

    View* add(View* view)
    {
        screen->view()->addSubview(view);
        return view;
    }

    // The names the focus rests on after each of `presses` presses of the key.
    QStringList walk(int presses, Qt::Key key = Qt::Key_Tab, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QStringList names;
        for (int i = 0; i < presses; ++i) {
            driver().pressKey(key, modifiers);
            names << focusedName();
        }
        return names;
    }

    // Presses Tab until the focus rests on `view`, at most once round the screen; false when it
    // never does.
    bool tabTo(const View* view)
    {
        for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != view; ++i)
            walk(1);
        return KeyboardFocus::focusedView() == view;
    }

    // Presses Tab until the focus rests on the view of that name, at most once round the
    // screen; false when it never does.
    bool tabTo(const QString& name)
    {
        for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && focusedName() != name; ++i)
            walk(1);
        return focusedName() == name;
    }

    ViewController* screen = nullptr;
};
