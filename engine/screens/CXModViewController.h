#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>

#include <functional>

class BarButtonItem;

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

    // The line colour of both line operations.
    static const QColor kLineColor;
    // The tint of the white navigation bars the module pages show.
    static const QColor kBarTint;

    // The left bar item that leaves the remote ("icon_homepage"). The picture is drawn white for
    // the remote's blue bars; on a module page's white bar it takes the bar's tint.
    [[nodiscard]] static BarButtonItem* homeBarButtonItem(std::function<void()> action);
    // The home picture in the white bars' tint, for a page that draws its own bar; null when missing.
    [[nodiscard]] static QPixmap homePicture();

    // Holders a subclass may use for its own top bar; the base neither makes nor reads them.
    [[nodiscard]] View* baseTopView() const { return m_baseTopView; }
    void setBaseTopView(View* view) { m_baseTopView = view; }
    [[nodiscard]] Label* baseTitleLabel() const { return m_baseTitleLabel; }
    void setBaseTitleLabel(Label* label) { m_baseTitleLabel = label; }
    [[nodiscard]] Button* baseBackButton() const { return m_baseBackButton; }
    void setBaseBackButton(Button* button) { m_baseBackButton = button; }

    // Adds one 1-point line across the page 64 points below its top (under a bar and status bar).
    View* needLineView();
    // The same line at the very top of the page (under the page's navigation bar).
    View* needNavigationBarBottomLineView();
    virtual void needTopView() { }
    // Goes back one screen when inside a navigation stack; a root page stays.
    void baseBack();

    void viewWillAppear(bool animated) override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;

private:
    View* addLine(qreal top);

    qint64 m_modId = 0;
    QPointer<View> m_baseTopView;
    QPointer<Label> m_baseTitleLabel;
    QPointer<Button> m_baseBackButton;
};
