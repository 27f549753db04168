#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class Button;

// The programme detail's own bottom bar, 47 points high: one button per page title, spread
// evenly over the width, the chosen one marked in the edition's colour. A tap hands the
// button's title to the click block; the container decides what it means.
class ButtomToolView final : public View {
    Q_OBJECT

public:
    using ClickBlock = std::function<void(const QString& title)>;

    static constexpr qreal kHeight = 47;
    static constexpr int kButtonTagBase = 2000;
    static constexpr auto kScheduleTitle = "节目单";

    ButtomToolView(const QRectF& frame, ClickBlock buttonClick);

    // Geometry of button i of n on a screen w points wide: width w × 93/414, height of that
    // × 43/93, equal gaps around the buttons, centred in the bar.
    [[nodiscard]] static QRectF buttonFrame(qreal screenWidth, int count, int index);
    [[nodiscard]] static qreal fontSize(qreal screenWidth);

    [[nodiscard]] QStringList titles() const { return m_titles; }
    void setTitles(const QStringList& titles) { m_titles = titles; }
    [[nodiscard]] QList<Button*> items() const;

    // Rebuilds the buttons from the titles.
    void addCustomElements();
    // Marks the button with this title (and only it) and reports the title.
    void selectButtomBtnWithKey(const QString& key);
    void buttonClicked(Button* button);

private:
    Button* createTabBarButton(const QString& title);

    QStringList m_titles;
    QList<QPointer<Button>> m_items;
    QPointer<View> m_topLine;
    ClickBlock m_btnClickBlock;
};
