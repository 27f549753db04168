#include "platform/ui/Button.h"

#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

constexpr qreal kButtonFontSize = 15;

unsigned bits(ControlState state)
{
    return unsigned(state);
}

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

} // namespace

Button::Button(const QRectF& frame, Type type)
    : Control(frame)
    , m_type(type)
{
    m_titleStyle.font = systemFont(kButtonFontSize);
    m_titleStyle.alignment = Qt::AlignHCenter;
    if (type == Type::Custom)
        m_titleColors[0] = Qt::white;
    refresh();
}

Label* Button::titleLabel() const
{
    const_cast<Button*>(this)->makeContentViews();
    return m_titleLabel;
}

ImageView* Button::imageView() const
{
    const_cast<Button*>(this)->makeContentViews();
    return m_imageView;
}

void Button::makeContentViews()
{
    if (m_titleLabel)
        return;
    // Below every other subview, the picture under the title, as a button made with them has them.
    auto* picture = new ImageView(m_imageFrame);
    picture->setUserInteractionEnabled(false);
    picture->setContentMode(ContentMode::ScaleToFill);
    picture->setImage(m_shownImage);
    // Hidden before they have a parent: shown without one, a view would be a window of its own.
    if (m_shownImage.isNull())
        picture->setHidden(true);
    auto* title = new Label(m_titleFrame);
    title->setStyle(m_titleStyle);
    title->setUserInteractionEnabled(false);
    title->setText(m_shownTitle);
    title->setTextColor(m_shownTitleColor);
    if (m_shownTitle.isEmpty())
        title->setHidden(true);
    m_imageView = picture;
    m_titleLabel = title;
    insertSubview(picture, 0);
    insertSubview(title, 1);
    update();
}

const Label::Style& Button::titleStyle() const
{
    return m_titleLabel ? m_titleLabel->style() : m_titleStyle;
}

void Button::setTitleStyle(const Label::Style& style)
{
    if (m_titleLabel)
        m_titleLabel->setStyle(style);
    else
        m_titleStyle = style;
    refresh();
}

void Button::setTitleFont(const QFont& font)
{
    Label::Style style = titleStyle();
    style.font = font;
    setTitleStyle(style);
}

template <class T>
T Button::lookup(const std::map<unsigned, T>& values, unsigned state) const
{
    auto it = values.find(state);
    if (it != values.end())
        return it->second;
    if (state & bits(ControlState::Highlighted)) {
        it = values.find(state & ~bits(ControlState::Highlighted));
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
    m_backgroundUrls[s] = url;
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    if (!loader || !url.isValid())
        return;
    QPointer<Button> self(this);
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
    // The label's own text, which a caller holding the label may have set.
    const QString text = m_titleLabel ? m_titleLabel->text() : m_shownTitle;
    if (text.isEmpty())
        return {};
    return Label::textSize(text, titleStyle(), 1e6);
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

QRectF Button::titleRectForContentRect(const QRectF& content) const
{
    return place(content, ImageView::pointSize(currentImage()), titleSize(), m_horizontal, m_imageInsets, m_titleInsets)
        .title;
}

QRectF Button::imageRectForContentRect(const QRectF& content) const
{
    return place(content, ImageView::pointSize(currentImage()), titleSize(), m_horizontal, m_imageInsets, m_titleInsets)
        .image;
}

QSizeF Button::sizeThatFits(const QSizeF&) const
{
    const QSizeF image = ImageView::pointSize(currentImage());
    const QSizeF title = titleSize();
    QSizeF size(image.width() + title.width() + m_contentInsets.left + m_contentInsets.right,
                std::max(image.height(), title.height()) + m_contentInsets.top + m_contentInsets.bottom);
    const QSizeF background = ImageView::pointSize(currentBackgroundImage());
    return size.expandedTo(background);
}

void Button::layoutSubviews()
{
    const QRectF content = contentRectForBounds(bounds());
    const Placement p = place(content, ImageView::pointSize(currentImage()), titleSize(), m_horizontal, m_imageInsets,
                              m_titleInsets);
    m_imageFrame = p.image;
    m_titleFrame = p.title;
    if (m_titleLabel) {
        m_imageView->setFrame(p.image);
        m_titleLabel->setFrame(p.title);
    }
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    m_adjustsWhenDisabled = adjusts;
    refresh();
}

bool Button::fadesImage() const
{
    return !isEnabled() && m_adjustsWhenDisabled && !m_images.count(state());
}

bool Button::fadesBackground() const
{
    return !isEnabled() && m_adjustsWhenDisabled && !m_backgrounds.count(state());
}

void Button::refresh()
{
    const unsigned s = state();
    m_shownTitle = titleForState(s);
    m_shownTitleColor = titleColorForState(s);
    if (m_type == Type::System && isHighlighted())
        m_shownTitleColor.setAlphaF(m_shownTitleColor.alphaF() * 0.2);
    m_shownImage = fadesImage() ? faded(imageForState(s), kDisabledImageAlpha) : imageForState(s);
    if (m_titleLabel) {
        m_titleLabel->setText(m_shownTitle);
        m_titleLabel->setTextColor(m_shownTitleColor);
        m_imageView->setImage(m_shownImage);
        m_imageView->setHidden(m_shownImage.isNull());
        m_titleLabel->setHidden(m_shownTitle.isEmpty());
    }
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
    paintBackground(painter);
    const QPixmap background = currentBackgroundImage();
    if (!background.isNull()) {
        painter.save();
        if (fadesBackground())
            painter.setOpacity(kDisabledImageAlpha);
        ImageView::drawImage(painter, QRectF(QPointF(0, 0), frame().size()), background, ContentMode::ScaleToFill);
        painter.restore();
    }
    const bool ownHighlight = m_images.count(state()) || m_backgrounds.count(state());
    if (isHighlighted() && m_adjustsWhenHighlighted && !ownHighlight && m_type == Type::Custom
        && (!background.isNull() || !currentImage().isNull())) {
        // Without a picture of its own, a pressed button darkens.
        painter.fillRect(QRectF(QPointF(0, 0), frame().size()), QColor(0, 0, 0, 70));
    }
    if (!m_titleLabel)
        paintContent(painter);
}

void Button::paintContent(QPainter& painter) const
{
    // Each drawn as its view would be: at its frame rounded to whole pixels, clipped there,
    // with the painter's settings a fresh painter has.
    const auto place = [](const QRectF& frame) {
        return QRect(int(std::lround(frame.x())), int(std::lround(frame.y())), int(std::lround(frame.width())),
                     int(std::lround(frame.height())));
    };
    const auto begin = [&painter](const QRect& at) {
        painter.save();
        painter.setRenderHints(painter.renderHints(), false);
        painter.setOpacity(1);
        painter.setBrush(Qt::NoBrush);
        painter.translate(at.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), at.size()), Qt::IntersectClip);
    };
    if (const QRect at = place(m_imageFrame); !m_shownImage.isNull() && !at.isEmpty()) {
        begin(at);
        ImageView::drawImage(painter, QRectF(QPointF(0, 0), m_imageFrame.size()), m_shownImage, ContentMode::ScaleToFill);
        painter.restore();
    }
    if (const QRect at = place(m_titleFrame); !m_shownTitle.isEmpty() && !at.isEmpty()) {
        begin(at);
        Label::drawText(painter, m_titleFrame.size(), m_shownTitle, m_titleStyle, m_shownTitleColor);
        painter.restore();
    }
}
