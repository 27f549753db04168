/*
 * Implements a button that keeps a title, title colour, picture and background picture per state,
 * and draws whatever the current state resolves to. Each getter resolves through `lookup`, which
 * tries the exact state, then the state without Highlighted, then the normal entry. `placeContent`
 * computes the picture and title frames once per layout through `place`. `paintEvent` draws the
 * title and picture at those frames until `titleLabel()` or `imageView()` makes a real subview.
 * From then on, `refresh` pushes each state change into that subview instead. Disabled pictures
 * are faded, and the faded copy is cached until the source picture changes.
 */
#include "platform/ui/Button.h"

#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>

namespace {

constexpr qreal kButtonFontSize = 15;

unsigned bits(ControlState state)
{
    return unsigned(state);
}

// Copies the picture onto a clear pixmap of the same pixel size and density, drawn at `alpha`
// opacity. A null picture comes back unchanged, since there is nothing to draw.
QPixmap faded(const QPixmap& picture, qreal alpha)
{
    if (picture.isNull())
        return picture;
    QPixmap result(picture.size());
    result.setDevicePixelRatio(picture.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(alpha);
    painter.drawPixmap(0, 0, picture);
    return result;
}

// A button tells an assistive technology its title as its name, unless it was given one: the
// title is drawn by the button, no label of its own tells it.
class AccessibleButton final : public QAccessibleWidget {
public:
    explicit AccessibleButton(Button* button)
        : QAccessibleWidget(button)
    {
    }
    // Only the Name text falls back to the title. An explicitly set accessible name, or any other
    // text kind, is passed through as the base class gives it.
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        QString told = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && told.isEmpty())
            told = static_cast<const Button*>(widget())->currentTitle();
        return told;
    }
};

QAccessibleInterface* accessibleButton(const QString& className, QObject* object)
{
    auto* button = qobject_cast<Button*>(object);
    // Answers only when asked under the object's own class name; for any other object or class
    // name it returns null.
    if (!button || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new AccessibleButton(button);
}

} // namespace

Button::Button(const QRectF& frame, Type type)
    : Control(frame)
    , m_type(type)
{
    // The factory is installed once per process, at the first button made, through a
    // function-local static.
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(&accessibleButton);
        return true;
    }();
    if (type == Type::Custom)
        m_titleColors[0] = Qt::white;
    m_titleStyle.font = systemFont(kButtonFontSize);
    m_titleStyle.alignment = Qt::AlignHCenter;
}

Label* Button::titleLabel() const
{
    // Made lazily even through a const getter; asking for it changes how the title is shown from
    // then on.
    if (!m_titleLabel)
        const_cast<Button*>(this)->makeTitleLabel();
    return m_titleLabel;
}

ImageView* Button::imageView() const
{
    if (!m_imageView)
        const_cast<Button*>(this)->makeImageView();
    return m_imageView;
}

void Button::makeTitleLabel()
{
    auto* label = new Label();
    label->setFont(m_titleStyle.font);
    label->setTextAlignment(m_titleStyle.alignment);
    // The label starts with every setting gathered in `m_titleStyle` while the title was drawn
    // directly, so the drawn title and the label look alike.
    label->setNumberOfLines(m_titleStyle.lines);
    label->setAdjustsFontSizeToFitWidth(m_titleStyle.adjustsFontSize);
    label->setMinimumScaleFactor(m_titleStyle.minimumScale);
    label->setLineBreakMode(m_titleStyle.lineBreak);
    label->setUserInteractionEnabled(false);
    m_titleLabel = label;
    // Above the picture, below whatever else the button holds, as if made with the button. Shown
    // or hidden once in the button: a view without a superview would become a window of its own.
    insertSubview(label, m_imageView ? int(subviews().indexOf(m_imageView)) + 1 : 0);
    showTitle(state());
    placeContent();
}

void Button::makeImageView()
{
    auto* view = new ImageView();
    view->setUserInteractionEnabled(false);
    view->setContentMode(ContentMode::ScaleToFill);
    m_imageView = view;
    insertSubview(view, 0);
    showImage(state());
    placeContent();
}

QFont Button::titleFont() const
{
    return m_titleLabel ? m_titleLabel->font() : m_titleStyle.font;
}

void Button::setTitleFont(const QFont& font)
{
    // Once the label exists, `m_titleStyle.font` is left stale; `titleFont()` and `titleStyle()`
    // read from the label instead.
    if (m_titleLabel)
        m_titleLabel->setFont(font);
    else
        m_titleStyle.font = font;
    // The title's room follows the new font.
    placeContent();
    update();
}

Label::TextStyle Button::titleStyle() const
{
    if (!m_titleLabel)
        return m_titleStyle;
    return Label::TextStyle{m_titleLabel->font(),
                            m_titleLabel->textAlignment(),
                            m_titleLabel->numberOfLines(),
                            m_titleLabel->adjustsFontSizeToFitWidth(),
                            m_titleLabel->minimumScaleFactor(),
                            m_titleLabel->lineBreakMode()};
}

void Button::setTitleAdjustsFontSizeToFitWidth(bool adjusts, qreal minimumScale)
{
    if (m_titleLabel) {
        m_titleLabel->setMinimumScaleFactor(minimumScale);
        m_titleLabel->setAdjustsFontSizeToFitWidth(adjusts);
        return;
    }
    m_titleStyle.adjustsFontSize = adjusts;
    m_titleStyle.minimumScale = minimumScale;
    // Without a label the title is drawn by `paintEvent`, so the button itself must repaint to
    // show the new style.
    update();
}

void Button::setTitleLineBreakMode(Label::LineBreakMode mode)
{
    if (m_titleLabel) {
        m_titleLabel->setLineBreakMode(mode);
        return;
    }
    m_titleStyle.lineBreak = mode;
    update();
}

void Button::setDrawnContentHidden(bool title, bool image)
{
    m_titleHidden = title;
    m_imageHidden = image;
    update();
}

template <class T>
T Button::lookup(const std::map<unsigned, T>& values, unsigned state) const
{
    // An exact entry wins. For example, Highlighted|Selected with no entry of its own falls to the
    // Selected entry, and failing that to the normal one. A type with no entry at all gives a
    // default-constructed T: an empty string, an invalid colour or a null pixmap.
    auto it = values.find(state);
    if (it != values.end())
        return it->second;
    if (state & bits(ControlState::Highlighted)) {
        it = values.find(state & ~bits(ControlState::Highlighted));
        // Highlighted alone would strip down to key 0, which the last step finds anyway.
        if (it != values.end() && state != bits(ControlState::Highlighted))
            return it->second;
    }
    it = values.find(0);
    return it != values.end() ? it->second : T();
}

void Button::setTitle(const QString& title, ControlState state)
{
    setTitle(title, bits(state));
}

void Button::setTitle(const QString& title, unsigned state)
{
    m_titles[state] = title;
    refresh();
}

QString Button::titleForState(unsigned state) const
{
    return lookup(m_titles, state);
}

void Button::setTitleColor(const QColor& color, ControlState state)
{
    setTitleColor(color, bits(state));
}

void Button::setTitleColor(const QColor& color, unsigned state)
{
    m_titleColors[state] = color;
    refresh();
}

QColor Button::titleColorForState(unsigned state) const
{
    const QColor color = lookup(m_titleColors, state);
    // An invalid colour means no state had one. A System button then takes its tint, and a Custom
    // one white.
    if (color.isValid())
        return color;
    return m_type == Type::System ? m_tint : QColor(Qt::white);
}

void Button::setImage(const QPixmap& image, ControlState state)
{
    setImage(image, bits(state));
}

void Button::setImage(const QPixmap& image, unsigned state)
{
    m_images[state] = image;
    refresh();
}

QPixmap Button::imageForState(unsigned state) const
{
    return lookup(m_images, state);
}

void Button::setBackgroundImage(const QPixmap& image, ControlState state)
{
    setBackgroundImage(image, bits(state));
}

void Button::setBackgroundImage(const QPixmap& image, unsigned state)
{
    m_backgrounds[state] = image;
    update();
}

QPixmap Button::backgroundImageForState(unsigned state) const
{
    return lookup(m_backgrounds, state);
}

void Button::setBackgroundImageWithUrl(const QUrl& url, ControlState state)
{
    const unsigned s = bits(state);
    // Recorded before the load begins, even when no load follows. A reply is applied only while
    // its URL is still the latest one asked for that state, so a slow earlier load cannot
    // overwrite a newer picture.
    m_backgroundUrls[s] = url;
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    if (!loader || !url.isValid())
        return;
    QPointer<Button> self(this);
    // The QPointer drops the reply if the button is destroyed before the image arrives; a null
    // image is ignored.
    loader->loadImage(url, this, [self, url, s](const QImage& image) {
        if (self && self->m_backgroundUrls[s] == url && !image.isNull())
            self->setBackgroundImage(QPixmap::fromImage(image), s);
    });
}

void Button::setImageWithUrl(const QUrl& url, ControlState state)
{
    const unsigned s = bits(state);
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    if (!loader || !url.isValid())
        return;
    QPointer<Button> self(this);
    // Unlike the background, no URL is recorded here, so any reply that arrives sets the picture
    // for its state.
    loader->loadImage(url, this, [self, s](const QImage& image) {
        if (self && !image.isNull())
            self->setImage(QPixmap::fromImage(image), s);
    });
}

QString Button::currentTitle() const
{
    return titleForState(state());
}

QColor Button::currentTitleColor() const
{
    return titleColorForState(state());
}

QPixmap Button::currentImage() const
{
    return imageForState(state());
}

QPixmap Button::currentBackgroundImage() const
{
    return backgroundImageForState(state());
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    m_contentInsets = insets;
    layoutSubviews();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    m_titleInsets = insets;
    layoutSubviews();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    m_imageInsets = insets;
    layoutSubviews();
}

void Button::setContentHorizontalAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped; `place` always centres vertically.
    m_horizontal = alignment & Qt::AlignHorizontal_Mask;
    layoutSubviews();
}

void Button::setTintColor(const QColor& color)
{
    m_tint = color;
    refresh();
}

QSizeF Button::titleSize() const
{
    // Measured at a width of 1e6, in effect unbounded, so the result is the title's one-line size;
    // an empty title takes no room.
    if (m_titleLabel)
        return m_titleLabel->text().isEmpty() ? QSizeF() : m_titleLabel->textSize(1e6);
    const QString title = currentTitle();
    return title.isEmpty() ? QSizeF() : Label::textSize(title, m_titleStyle, 1e6);
}

QSizeF Button::titleTextSize() const
{
    return titleSize();
}

QRectF Button::titleFrame() const
{
    return m_titleFrame;
}

QRectF Button::imageFrame() const
{
    return m_imageFrame;
}

QRectF Button::contentRectForBounds(const QRectF& bounds) const
{
    return insetRect(bounds, m_contentInsets);
}

namespace {

struct Placement {
    QRectF image;
    QRectF title;
};

Placement place(const QRectF& content, QSizeF imageSize, QSizeF titleSize, Qt::Alignment horizontal,
                const EdgeInsets& imageInsets, const EdgeInsets& titleInsets)
{
    // The title's insets narrow the room it may take (8 points each side leave width − 16).
    const qreal titleRoom = content.width() - imageSize.width() - titleInsets.left - titleInsets.right;
    titleSize.setWidth(std::max(0.0, std::min(titleSize.width(), titleRoom)));
    const qreal group = imageSize.width() + titleSize.width();
    // The picture and title are laid out as one group, centred unless the alignment says left or
    // right. With 100 wide content, a 20 wide picture and a 64 wide title make a group of 84, so x
    // starts at the content centre minus 42.
    qreal x = content.center().x() - group / 2;
    if (horizontal & Qt::AlignLeft)
        x = content.left();
    else if (horizontal & Qt::AlignRight)
        x = content.right() - group;
    const qreal cy = content.center().y();
    Placement p;
    p.image = QRectF(x, cy - imageSize.height() / 2, imageSize.width(), imageSize.height());
    p.title = QRectF(x + imageSize.width(), cy - titleSize.height() / 2, titleSize.width(), titleSize.height());
    // Insets move each element by half their difference, as the platform does for centred content.
    p.image.translate((imageInsets.left - imageInsets.right) / 2, (imageInsets.top - imageInsets.bottom) / 2);
    p.title.translate((titleInsets.left - titleInsets.right) / 2, (titleInsets.top - titleInsets.bottom) / 2);
    return p;
}

} // namespace

QSizeF Button::sizeThatFits(const QSizeF&) const
{
    const QSizeF image = ImageView::pointSize(currentImage());
    const QSizeF title = titleSize();
    // The given size is ignored. Example: a picture of 20×20, a title of 50×18 and content insets
    // of 4 on every side give 78×28, raised to the background picture's size if that is larger.
    QSizeF size(image.width() + title.width() + m_contentInsets.left + m_contentInsets.right,
                std::max(image.height(), title.height()) + m_contentInsets.top + m_contentInsets.bottom);
    const QSizeF background = ImageView::pointSize(currentBackgroundImage());
    return size.expandedTo(background);
}

void Button::layoutSubviews()
{
    placeContent();
}

void Button::placeContent()
{
    const QRectF content = contentRectForBounds(bounds());
    const Placement p = place(content, ImageView::pointSize(currentImage()), titleSize(), m_horizontal, m_imageInsets,
                              m_titleInsets);
    m_imageFrame = p.image;
    m_titleFrame = p.title;
    // The frames are stored even with no subviews, because `paintEvent` draws the title and
    // picture at them.
    if (m_imageView)
        m_imageView->setFrame(p.image);
    if (m_titleLabel)
        m_titleLabel->setFrame(p.title);
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    m_adjustsWhenDisabled = adjusts;
    refresh();
}

bool Button::fadesImage() const
{
    // Counts only an exact entry for the current state, not `lookup`'s fallbacks. A disabled state
    // that inherits the normal picture is therefore faded.
    return !isEnabled() && m_adjustsWhenDisabled && !m_images.count(state());
}

bool Button::fadesBackground() const
{
    return !isEnabled() && m_adjustsWhenDisabled && !m_backgrounds.count(state());
}

QColor Button::shownTitleColor(unsigned state) const
{
    QColor color = titleColorForState(state);
    if (m_type == Type::System && (state & unsigned(ControlState::Highlighted)))
        color.setAlphaF(color.alphaF() * 0.2);
    return color;
}

void Button::showTitle(unsigned state)
{
    m_titleLabel->setText(titleForState(state));
    m_titleLabel->setTextColor(shownTitleColor(state));
    m_titleLabel->setHidden(m_titleLabel->text().isEmpty());
}

QPixmap Button::shownImage() const
{
    const QPixmap image = currentImage();
    if (!fadesImage() || image.isNull())
        return image;
    // Faded once per picture, not at every paint.
    if (m_fadedFrom.cacheKey() != image.cacheKey()) {
        m_fadedFrom = image;
        m_faded = faded(image, kDisabledImageAlpha);
    }
    return m_faded;
}

// The state argument is unused; the picture comes from the current state through `shownImage`.
void Button::showImage(unsigned)
{
    m_imageView->setImage(shownImage());
    m_imageView->setHidden(m_imageView->image().isNull());
}

void Button::refresh()
{
    const unsigned s = state();
    if (m_titleLabel)
        showTitle(s);
    if (m_imageView)
        showImage(s);
    // The title or picture may have changed size, so content is placed again before repainting.
    layoutSubviews();
    update();
}

void Button::stateDidChange()
{
    refresh();
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The outer save and restore keep the background's opacity and fills from reaching the title
    // and picture drawn afterwards.
    painter.save();
    paintBackground(painter);
    const QPixmap background = currentBackgroundImage();
    if (!background.isNull()) {
        painter.save();
        if (fadesBackground())
            painter.setOpacity(kDisabledImageAlpha);
        ImageView::drawImage(painter, QRectF(QPointF(0, 0), frame().size()), background, ContentMode::ScaleToFill);
        painter.restore();
    }
    // An exact entry for the state counts as the button's own pressed look, so the darkening below
    // is left out.
    const bool ownHighlight = m_images.count(state()) || m_backgrounds.count(state());
    // Only a Custom button darkens, and only when it has a background or picture to darken: alpha
    // 70 black over the whole frame.
    if (isHighlighted() && m_adjustsWhenHighlighted && !ownHighlight && m_type == Type::Custom
        && (!background.isNull() || !currentImage().isNull())) {
        // Without a picture of its own, a pressed button darkens.
        painter.fillRect(QRectF(QPointF(0, 0), frame().size()), QColor(0, 0, 0, 70));
    }
    painter.restore();
    // The picture, then the title over it, as their views would be drawn over the button.
    if (!m_imageView && !m_imageHidden) {
        const QPixmap image = shownImage();
        if (!image.isNull()) {
            const QSizeF size = m_imageFrame.size();
            drawAsSubview(painter, m_imageFrame, [&](QPainter& p) {
                ImageView::drawImage(p, QRectF(QPointF(0, 0), size), image, ContentMode::ScaleToFill);
            });
        }
    }
    if (!m_titleLabel && !m_titleHidden) {
        const QString title = currentTitle();
        if (!title.isEmpty()) {
            const QSizeF size = m_titleFrame.size();
            // Uses the same colour rule as the label gets in `showTitle`, so the pressed System
            // fade matches either way.
            const QColor color = shownTitleColor(state());
            drawAsSubview(painter, m_titleFrame,
                        [&](QPainter& p) { Label::drawText(p, size, title, m_titleStyle, color); });
        }
    }
}
