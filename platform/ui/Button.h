#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <map>

class ImageView;

// A control with a title, a picture and a background picture per state (normal, highlighted,
// disabled, selected and their combinations). A state without its own value shows the
// normal one. The picture sits left of the title, the pair centred, each moved by its insets.
// Disabled without pictures of its own for that state, it draws the picture and the background
// faded (kDisabledImageAlpha), as the platform does.
//
// A button draws its title and picture itself, as its title label and picture view would, until
// something asks for those views (titleLabel(), imageView()): then they are made, shown and
// kept, and draw instead. A panel has dozens of keys, and a widget made, shown and painted for
// each title and picture was most of what opening one cost; the title's look is set through
// the button (setTitleFont, setTitleStyle) so that a key never needs them.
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

    // The title's label and the picture's view, made (with each other) at the first ask.
    [[nodiscard]] Label* titleLabel() const;
    [[nodiscard]] ImageView* imageView() const;
    // Whether they have been made, or the button still draws its title and picture itself.
    [[nodiscard]] bool hasContentViews() const { return m_titleLabel != nullptr; }

    // How the title is laid out and drawn (the title label's, once there is one).
    [[nodiscard]] const Label::Style& titleStyle() const;
    void setTitleStyle(const Label::Style& style);
    [[nodiscard]] QFont titleFont() const { return titleStyle().font; }
    void setTitleFont(const QFont& font);
    // Where the title and the picture are placed (their views' frames), as last laid out.
    [[nodiscard]] QRectF titleFrame() const { return m_titleFrame; }
    [[nodiscard]] QRectF imageFrame() const { return m_imageFrame; }
    // The title's size on one line, unlimited in width.
    [[nodiscard]] QSizeF titleSize() const;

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
    // Whether the current state draws the picture (or the background) faded.
    [[nodiscard]] bool fadesImage() const;
    [[nodiscard]] bool fadesBackground() const;
    void refresh();
    void makeContentViews();
    // Draws the title and the picture where their views would be, as they would.
    void paintContent(QPainter& painter) const;

    Type m_type;
    std::map<unsigned, QString> m_titles;
    std::map<unsigned, QColor> m_titleColors;
    std::map<unsigned, QPixmap> m_images;
    std::map<unsigned, QPixmap> m_backgrounds;
    std::map<unsigned, QUrl> m_backgroundUrls;
    Label* m_titleLabel = nullptr;
    ImageView* m_imageView = nullptr;
    // What the title and the picture show while the button draws them itself.
    Label::Style m_titleStyle;
    QString m_shownTitle;
    QColor m_shownTitleColor;
    QPixmap m_shownImage;
    QRectF m_titleFrame;
    QRectF m_imageFrame;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    Qt::Alignment m_horizontal = Qt::AlignHCenter;
    QColor m_tint = SystemColors::tint();
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
};
