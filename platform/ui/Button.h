#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <map>

class ImageView;
class Label;

// A control with a title, a picture and a background picture per state (normal, highlighted,
// disabled, selected and their combinations). A state without its own value shows the
// normal one. The picture sits left of the title, the pair centred, each moved by its insets.
// Disabled without pictures of its own for that state, it draws the picture and the background
// faded (kDisabledImageAlpha), as the platform does.
class Button : public Control {
    Q_OBJECT

public:
    enum class Type { Custom, System };
    static constexpr qreal kDisabledImageAlpha = 0.3;

    explicit Button(const QRectF& frame = QRectF(), Type type = Type::Custom);

    [[nodiscard]] Type buttonType() const { return m_type; }

    void setTitle(const QString& title, ControlState state = ControlState::Normal);
    void setTitle(const QString& title, unsigned state);
    [[nodiscard]] QString titleForState(unsigned state) const;
    void setTitleColor(const QColor& color, ControlState state = ControlState::Normal);
    void setTitleColor(const QColor& color, unsigned state);
    [[nodiscard]] QColor titleColorForState(unsigned state) const;
    void setImage(const QPixmap& image, ControlState state = ControlState::Normal);
    void setImage(const QPixmap& image, unsigned state);
    [[nodiscard]] QPixmap imageForState(unsigned state) const;
    void setBackgroundImage(const QPixmap& image, ControlState state = ControlState::Normal);
    void setBackgroundImage(const QPixmap& image, unsigned state);
    [[nodiscard]] QPixmap backgroundImageForState(unsigned state) const;
    // Loads the background picture of a state from an address through the image loader.
    void setBackgroundImageWithUrl(const QUrl& url, ControlState state = ControlState::Normal);
    void setImageWithUrl(const QUrl& url, ControlState state = ControlState::Normal);

    [[nodiscard]] QString currentTitle() const;
    [[nodiscard]] QColor currentTitleColor() const;
    [[nodiscard]] QPixmap currentImage() const;
    [[nodiscard]] QPixmap currentBackgroundImage() const;

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] ImageView* imageView() const { return m_imageView; }

    [[nodiscard]] EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    [[nodiscard]] EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    [[nodiscard]] EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    // Qt::AlignLeft, Qt::AlignHCenter (default) or Qt::AlignRight.
    void setContentHorizontalAlignment(Qt::Alignment alignment);
    [[nodiscard]] bool adjustsImageWhenHighlighted() const { return m_adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { m_adjustsWhenHighlighted = adjusts; update(); }
    [[nodiscard]] bool adjustsImageWhenDisabled() const { return m_adjustsWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool adjusts);
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);

    // Where the title and picture go for the current state (content rectangle in bounds).
    [[nodiscard]] QRectF titleRectForContentRect(const QRectF& content) const;
    [[nodiscard]] QRectF imageRectForContentRect(const QRectF& content) const;
    [[nodiscard]] QRectF contentRectForBounds(const QRectF& bounds) const;

    [[nodiscard]] QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void stateDidChange() override;

private:
    template <class T>
    [[nodiscard]] T lookup(const std::map<unsigned, T>& values, unsigned state) const;
    [[nodiscard]] QSizeF titleSize() const;
    // Whether the current state draws the picture (or the background) faded.
    [[nodiscard]] bool fadesImage() const;
    [[nodiscard]] bool fadesBackground() const;
    void refresh();

    Type m_type;
    std::map<unsigned, QString> m_titles;
    std::map<unsigned, QColor> m_titleColors;
    std::map<unsigned, QPixmap> m_images;
    std::map<unsigned, QPixmap> m_backgrounds;
    std::map<unsigned, QUrl> m_backgroundUrls;
    Label* m_titleLabel;
    ImageView* m_imageView;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    Qt::Alignment m_horizontal = Qt::AlignHCenter;
    QColor m_tint = SystemColors::tint();
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
};
