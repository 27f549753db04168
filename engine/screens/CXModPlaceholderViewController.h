#pragma once

#include "engine/screens/CXModViewController.h"

#include <QString>

// A module page not available in this build: a short message, and still a module page for
// the tab container.
class CXModPlaceholderViewController final : public CXModViewController {
    Q_OBJECT

public:
    explicit CXModPlaceholderViewController(QString message, QObject* parent = nullptr);
    [[nodiscard]] QString message() const { return m_message; }
    void viewDidLoad() override;

private:
    QString m_message;
};
