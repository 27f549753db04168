#include "platform/ui/Label.h"

#include "platform/ui/Font.h"
#include "platform/ui/KeptUntilFontsChange.h"
#include "platform/ui/StaticTextLine.h"
#include "platform/ui/TextSelection.h"

#include <QFontMetricsF>
#include <QHashFunctions>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr qreal kDefaultFontSize = 17;

struct Laid {
    QStringList lines;
    qreal width = 0;
    qreal height = 0;
    // The font's line spacing, one line's share of the height.
    qreal lineHeight = 0;
};

// Breaks text into at most maxLines lines (0: no limit) no wider than width; the last line
// that does not fit is cut with an ellipsis.
Laid layoutText(const QString& text, const QFont& font, qreal width, int maxLines, bool clip = false)
{
    Laid laid;
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.lineSpacing();
    laid.lineHeight = lineHeight;
    if (text.isEmpty())
        return laid;
    if (maxLines == 1) {
        const qreal natural = metrics.horizontalAdvance(text.split(QLatin1Char('\n')).first());
        QString line = text.split(QLatin1Char('\n')).first();
        if (natural > width && !clip)
            line = metrics.elidedText(line, Qt::ElideRight, width);
        laid.lines << line;
        laid.width = std::min(natural, width);
        laid.height = lineHeight;
        return laid;
    }
    // A line feed starts a new line: the text layout breaks only at a line separator.
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> ranges;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ranges.append({line.textStart(), line.textLength()});
        laid.width = std::max(laid.width, line.naturalTextWidth());
    }
    layout.endLayout();
    for (int i = 0; i < ranges.size(); ++i) {
        if (maxLines > 0 && i == maxLines - 1 && ranges.size() > maxLines) {
            const QString rest = text.mid(ranges[i].first).simplified();
            laid.lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        QString line = shown.mid(ranges[i].first, ranges[i].second);
        while (line.endsWith(QChar::LineSeparator))
            line.chop(1);
        laid.lines << line;
    }
    laid.height = lineHeight * laid.lines.size();
    return laid;
}

// Text laid out lately, by everything that decides its lines. A screen's labels are measured
// several times while it is laid out (their size, their constraints' sizes) and again as they
// are painted, each time with the same text, font and width: breaking and measuring the text
// anew each time was a tenth of opening a panel. Laid out again once the fonts change (a font
// added to the app); those asked for least lately make room for new ones.
struct LaidKey {
    QString text;
    QFont font;
    qreal width = 0;
    int maxLines = 0;
    bool clip = false;
    friend bool operator==(const LaidKey& a, const LaidKey& b) noexcept
    {
        return a.width == b.width && a.maxLines == b.maxLines && a.clip == b.clip && a.text == b.text && a.font == b.font;
    }
};

size_t qHash(const LaidKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.font, key.width, key.maxLines, key.clip);
}

// The texts of the last few screens shown (a screen shows up to about a hundred).
constexpr qsizetype kMostLaidKept = 256;

Laid laidOutText(const QString& text, const QFont& font, qreal width, int maxLines, bool clip = false)
{
    static KeptUntilFontsChange<LaidKey, Laid> laid(kMostLaidKept);
    return laid.get(LaidKey{text, font, width, maxLines, clip}, [&] { return layoutText(text, font, width, maxLines, clip); });
}

// The font a single line of text is drawn in to fit a width: the font itself when the text fits,
// else shrunk by the share of the text's natural width that fits, not below the minimum scale.
// Measuring the natural width shaped the whole text at every paint of every label that shrinks
// its font; kept by everything that decides it.
struct FitKey {
    QString text;
    QFont font;
    qreal width = 0;
    qreal minimumScale = 0;
    friend bool operator==(const FitKey& a, const FitKey& b) noexcept
    {
        return a.width == b.width && a.minimumScale == b.minimumScale && a.text == b.text && a.font == b.font;
    }
};

size_t qHash(const FitKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.font, key.width, key.minimumScale);
}

QFont fontFitting(const QString& text, const QFont& font, qreal width, qreal minimumScale)
{
    static KeptUntilFontsChange<FitKey, QFont> fitted(kMostLaidKept);
    return fitted.get(FitKey{text, font, width, minimumScale}, [&] {
        QFont made = font;
        const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
        if (natural > width && natural > 0) {
            qreal scale = width / natural;
            if (minimumScale > 0)
                scale = std::max(scale, minimumScale);
            made.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
        }
        return made;
    });
}

} // namespace

Label::Label(const QRectF& frame)
    : View(frame)
    , m_font(systemFont(kDefaultFontSize))
{
}

void Label::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    update();
}

void Label::setFont(const QFont& font)
{
    m_font = font;
    update();
}

void Label::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void Label::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Label::setNumberOfLines(int lines)
{
    m_lines = std::max(0, lines);
    update();
}

QSizeF Label::textSize(const QString& text, const TextStyle& style, qreal width)
{
    const Laid laid = laidOutText(text, style.font, width, style.lines);
    return QSizeF(std::ceil(laid.width), std::ceil(laid.height));
}

QFont Label::fittedFont(const QString& text, const TextStyle& style, qreal width)
{
    if (style.adjustsFontSize && style.lines == 1 && !text.isEmpty())
        return fontFitting(text, style.font, width, style.minimumScale);
    return style.font;
}

QStringList Label::displayedLines(const QString& text, const TextStyle& style, qreal width)
{
    if (text.isEmpty())
        return {};
    return laidOutText(text, fittedFont(text, style, width), width, style.lines,
                       style.lineBreak == LineBreakMode::Clipping)
        .lines;
}

void Label::drawText(QPainter& painter, const QSizeF& size, const QString& text, const TextStyle& style,
                     const QColor& color)
{
    if (text.isEmpty())
        return;
    const QRectF area(QPointF(0, 0), size);
    const QFont font = fittedFont(text, style, area.width());
    const Laid laid = laidOutText(text, font, area.width(), style.lines, style.lineBreak == LineBreakMode::Clipping);
    const qreal lineHeight = laid.lineHeight;
    qreal y = area.top() + (area.height() - laid.height) / 2;
    painter.setPen(color);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Within whatever the painter already clips to (the frame's whole pixels, when drawn into a
    // view that holds it).
    painter.setClipRect(area, Qt::IntersectClip);
    for (const QString& line : laid.lines) {
        StaticTextLine::of(line, font).draw(painter, QRectF(area.left(), y, area.width(), lineHeight), style.alignment);
        y += lineHeight;
    }
}

QSizeF Label::textSize(qreal width) const
{
    return textSize(m_text, style(), width);
}

QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    qreal width = size.width() > 0 ? size.width() : 1e6;
    if (m_lines != 1 && m_preferredMaxWidth > 0)
        width = std::min(width, m_preferredMaxWidth);
    return textSize(width);
}

QFont Label::fittedFont() const
{
    return fittedFont(m_text, style(), frame().width());
}

QStringList Label::displayedLines() const
{
    return displayedLines(m_text, style(), frame().width());
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    if (m_selection && !m_selection->isEmpty()) {
        placeSelectionLines();
        m_selection->paint(painter, palette().color(QPalette::Highlight).lighter(150));
    }
    drawText(painter, frame().size(), m_text, style(),
             m_highlighted && m_highlightedColor.isValid() ? m_highlightedColor : m_textColor);
}

Label::~Label() = default;

void Label::setSelectable(bool selectable)
{
    if (selectable == isSelectable())
        return;
    if (selectable) {
        m_selection = std::make_unique<TextSelection>();
        setUserInteractionEnabled(true);
        setFocusPolicy(Qt::ClickFocus);
        setCursor(Qt::IBeamCursor);
    } else {
        m_selection.reset();
        setFocusPolicy(Qt::NoFocus);
        unsetCursor();
    }
    update();
}

QString Label::selectedText() const
{
    return m_selection ? m_selection->selectedText() : QString();
}

void Label::placeSelectionLines()
{
    // Where drawText puts each line: centred down the label, across as aligned.
    const QSizeF size = frame().size();
    const TextStyle shown = style();
    const QFont font = fittedFont(m_text, shown, size.width());
    const Laid laid = laidOutText(m_text, font, size.width(), shown.lines, shown.lineBreak == LineBreakMode::Clipping);
    QList<QRectF> boxes;
    qreal y = (size.height() - laid.height) / 2;
    for (const QString& line : laid.lines) {
        const qreal advance = StaticTextLine::of(line, font).advance();
        qreal x = 0;
        if (shown.alignment & Qt::AlignRight)
            x = size.width() - advance;
        else if (shown.alignment & Qt::AlignHCenter)
            x = (size.width() - advance) / 2;
        boxes.append(QRectF(x, y, advance, laid.lineHeight));
        y += laid.lineHeight;
    }
    m_selection->setLines(m_text, TextSelection::linesAt(m_text, laid.lines, boxes), font);
}

void Label::touchesBegan(const QPointF& point)
{
    if (!m_selection) {
        View::touchesBegan(point);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    placeSelectionLines();
    m_selection->begin(point);
    update();
}

void Label::touchesMoved(const QPointF& point)
{
    if (!m_selection)
        return;
    m_selection->extend(point);
    update();
}

bool Label::keepsDrag(const QPointF& travel) const
{
    return m_selection ? TextSelection::runsAlongLines(travel) : View::keepsDrag(travel);
}

void Label::touchesCancelled()
{
    if (m_selection && !m_selection->isEmpty()) {
        m_selection->clear();
        update();
    }
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_selection) {
        View::mouseDoubleClickEvent(event);
        return;
    }
    placeSelectionLines();
    m_selection->selectAll();
    update();
}

void Label::keyPressEvent(QKeyEvent* event)
{
    if (m_selection && m_selection->handleKey(event)) {
        update();
        return;
    }
    View::keyPressEvent(event);
}

void Label::focusOutEvent(QFocusEvent* event)
{
    View::focusOutEvent(event);
    if (m_selection && !m_selection->isEmpty()) {
        m_selection->clear();
        update();
    }
}
