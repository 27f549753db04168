#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BarButtonItem;
class View;

// What a screen shows in the navigation bar while it is on top: a title or a title view, the
// items on the left and right, and the back item the next screen shows to return here.
// The item owns the bar items and title view given to it.
class NavigationItem final : public QObject {
    Q_OBJECT

public:
    explicit NavigationItem(const QString& title = QString());
    ~NavigationItem() override;

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] View* titleView() const { return m_titleView; }
    void setTitleView(View* view);
    [[nodiscard]] BarButtonItem* leftBarButtonItem() const { return m_left.value(0); }
    void setLeftBarButtonItem(BarButtonItem* item);
    [[nodiscard]] QList<BarButtonItem*> leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    [[nodiscard]] BarButtonItem* rightBarButtonItem() const { return m_right.value(0); }
    void setRightBarButtonItem(BarButtonItem* item);
    [[nodiscard]] QList<BarButtonItem*> rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);
    [[nodiscard]] BarButtonItem* backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(BarButtonItem* item);
    [[nodiscard]] bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    void adopt(BarButtonItem* item);

    QString m_title;
    QPointer<View> m_titleView;
    QList<BarButtonItem*> m_left;
    QList<BarButtonItem*> m_right;
    BarButtonItem* m_back = nullptr;
    bool m_hidesBack = false;
};
