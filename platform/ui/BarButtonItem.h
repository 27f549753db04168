#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>

class View;

// A button of a navigation bar: a title, a picture or a view of its own, and an action.
class BarButtonItem final : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit BarButtonItem(const QString& title, Action action = {});
    explicit BarButtonItem(const QPixmap& image, Action action = {});
    // The item shows `customView` (which handles its own touches).
    explicit BarButtonItem(View* customView);
    ~BarButtonItem() override;

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; emit changed(); }
    [[nodiscard]] QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image) { m_image = image; emit changed(); }
    [[nodiscard]] View* customView() const { return m_customView; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; emit changed(); }
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color) { m_tint = color; emit changed(); }
    // Runs the action (what a tap on the item does).
    void trigger();

    // Shared look of every bar item: the back button's title offset and its background's
    // vertical offset (an offset far up moves back titles out of sight).
    static void setAppearanceBackButtonTitleOffset(const QPointF& offset);
    [[nodiscard]] static QPointF appearanceBackButtonTitleOffset();
    static void setAppearanceBackButtonBackgroundVerticalOffset(qreal offset);

signals:
    void changed();

private:
    QString m_title;
    QPixmap m_image;
    QPointer<View> m_customView;
    QColor m_tint;
    Action m_action;
    bool m_enabled = true;
};
