#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Window;

// Tells the user of a store or preferences file the app could not use as it should: a store
// opened only for reading, set aside or rebuilt, a preferences file that could not be read, a
// preferences write the full disk or the folder refused, a reminders file that could not be read
// or written. It listens for what the app's and the
// engine's stacks report from its making on; each problem is shown once per run as a warning,
// once the window shows (what comes before waits for it).
class StoreProblemNotice final : public QObject {
    Q_OBJECT

public:
    explicit StoreProblemNotice(QObject* parent = nullptr);

    // The problem is shown now when the window shows, else once it does; a problem shown or
    // waiting already is not repeated.
    void tell(const QString& problem);
    // The app's window has just been shown: what waited for it is shown on it.
    void windowShown(Window* window);

private:
    void showWaiting();

    QPointer<Window> m_window;
    // Waiting for the window, and told already: the app's and the engine's stacks open one
    // file, and the user hears of its problem once.
    QStringList m_waiting;
    QStringList m_told;
};
