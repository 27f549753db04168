#pragma once

#include "platform/ui/ViewController.h"

// The base of every module page of a remote's tab container (the programme grid, the live list,
// hot sections, quizzes, web pages). The facade tells a module page from the key panel and the
// settings page by this class. Portrait either way up; the status bar follows the page.
class CXModViewController : public ViewController {
    Q_OBJECT

public:
    explicit CXModViewController(QObject* parent = nullptr);

    // The module id of the page's module row.
    [[nodiscard]] qint64 modId() const { return m_modId; }
    void setModId(qint64 modId) { m_modId = modId; }

    void viewWillAppear(bool animated) override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;

private:
    qint64 m_modId = 0;
};
