#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QFont>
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
// The button draws its title and picture itself, where a label and a picture's view would
// show them and with the very same drawing: a key is one widget, not two or three (making,
// attaching, showing and painting each widget was most of opening a panel). A caller that asks
// for the title's label or the picture's view gets one made then, and from then on the title or
// the picture is shown through it, so styling it works as it did.
class Button : public Control {
    Q_OBJECT

public:
    enum class Type { Custom, System };
    static constexpr qreal kDisabledImageAlpha = 0.3;

    explicit Button(const QRectF& frame = QRectF(), Type type = Type::Custom);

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
    // Whether the label or the picture's view has been made.
    [[nodiscard]] bool hasTitleLabel() const { return m_titleLabel; }
    [[nodiscard]] bool hasImageView() const { return m_imageView; }
    // How the title is laid out and drawn (its label's when made), without making the label;
    // unlike titleLabel()->setFont, the title is placed again for a new font.
    [[nodiscard]] QFont titleFont() const;
    void setTitleFont(const QFont& font);
    [[nodiscard]] Label::TextStyle titleStyle() const;
    // A title too wide for its room is drawn in a smaller font, down to `minimumScale` of it.
    void setTitleAdjustsFontSizeToFitWidth(bool adjusts, qreal minimumScale = 0);
    void setTitleLineBreakMode(Label::LineBreakMode mode);
    // The title's size on one line, unbounded, in its font.
    [[nodiscard]] QSizeF titleTextSize() const;
    // Where the title and the picture are placed in the button (the frames of the label and the
    // picture's view, when made); empty when the state shows none.
    [[nodiscard]] QRectF titleFrame() const;
    [[nodiscard]] QRectF imageFrame() const;
    // The picture as drawn in the current state (faded when disabled without one of its own).
    [[nodiscard]] QPixmap shownImage() const;
    // Leaves the drawn title or picture out while keeping its room: the look without it, for a
    // tool that measures it against what lies behind it.
    void setDrawnContentHidden(bool title, bool image);

    void setContentEdgeInsets(const EdgeInsets& insets);
    [[nodiscard]] EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    [[nodiscard]] EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    // Qt::AlignLeft, Qt::AlignHCenter (default) or Qt::AlignRight.
    void setContentHorizontalAlignment(Qt::Alignment alignment);
    void setAdjustsImageWhenHighlighted(bool adjusts) { m_adjustsWhenHighlighted = adjusts; update(); }
    void setAdjustsImageWhenDisabled(bool adjusts);
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);

    // Where the content goes for the current state (content rectangle in bounds).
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
    [[nodiscard]] QColor shownTitleColor(unsigned state) const;
    void showImage(unsigned state);
    // Made when asked for, and placed at once.
    void makeTitleLabel();
    void makeImageView();
    // Places the title and the picture (the label and the picture's view, when made).
    void placeContent();

    Type m_type;
    std::map<unsigned, QString> m_titles;
    std::map<unsigned, QColor> m_titleColors;
    std::map<unsigned, QPixmap> m_images;
    std::map<unsigned, QPixmap> m_backgrounds;
    std::map<unsigned, QUrl> m_backgroundUrls;
    Label* m_titleLabel = nullptr;
    ImageView* m_imageView = nullptr;
    // How the title is drawn until the label is made.
    Label::TextStyle m_titleStyle;
    QRectF m_titleFrame;
    QRectF m_imageFrame;
    bool m_titleHidden = false;
    bool m_imageHidden = false;
    // The faded picture of the disabled state and the picture it was made from.
    mutable QPixmap m_fadedFrom;
    mutable QPixmap m_faded;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    Qt::Alignment m_horizontal = Qt::AlignHCenter;
    QColor m_tint = SystemColors::tint();
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
};
