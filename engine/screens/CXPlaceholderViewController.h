#pragma once

#include "platform/ui/ViewController.h"

#include <QString>

class View;

// What a remote's tab container shows where a page is not available in this build (a device
// type without a key panel, a screen not registered yet): a short message instead of an empty
// or missing tab.
class CXPlaceholderViewController final : public ViewController {
    Q_OBJECT

public:
    explicit CXPlaceholderViewController(QString message, QObject* parent = nullptr);
    [[nodiscard]] QString message() const { return m_message; }
    void viewDidLoad() override;

    // Puts the message in the middle of a white view.
    static void addMessage(View* view, const QString& message);

private:
    QString m_message;
};
