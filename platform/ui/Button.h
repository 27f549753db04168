#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>

class ImageView;
class Label;

// A control with a title, a picture and a background picture per state (normal, highlighted,
// disabled, selected and their combinations). A state without its own value shows the
// normal one. The picture sits left of the title, the pair centred, each moved by its insets.
// Disabled without pictures of its own for that state, it draws the picture and the background
// faded (kDisabledImageAlpha), as the platform does.
// The title's label and the picture's view are made when a state first shows a title or a
// picture, or when they are asked for: most keys show only one of the two, and a view made,
// attached and laid out only to stay hidden was a good part of making a key.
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

    // Made on first use (see above); the same view from then on.
    [[nodiscard]] Label* titleLabel() const;
    [[nodiscard]] ImageView* imageView() const;
    // The title's font, without making the label of a button that shows no title; unlike
    // titleLabel()->setFont, the title is placed again for it.
    [[nodiscard]] QFont titleFont() const;
    void setTitleFont(const QFont& font);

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
    // Show what the state has in the label and the picture's view.
    void showTitle(unsigned state);
    void showImage(unsigned state);
    // Made when first needed; placed at once unless the caller lays the button out next.
    enum class Placing { Now, ByCaller };
    void makeTitleLabel(Placing placing = Placing::Now);
    void makeImageView(Placing placing = Placing::Now);
    // Sets the frames of the label and the picture's view that exist.
    void placeContent();

    Type m_type;
    std::map<unsigned, QString> m_titles;
    std::map<unsigned, QColor> m_titleColors;
    std::map<unsigned, QPixmap> m_images;
    std::map<unsigned, QPixmap> m_backgrounds;
    std::map<unsigned, QUrl> m_backgroundUrls;
    Label* m_titleLabel = nullptr;
    ImageView* m_imageView = nullptr;
    // The title's font until the label is made (the button's default when unset).
    std::optional<QFont> m_titleFont;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    Qt::Alignment m_horizontal = Qt::AlignHCenter;
    QColor m_tint = SystemColors::tint();
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
};
