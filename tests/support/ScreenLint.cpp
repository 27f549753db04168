#include "tests/support/ScreenLint.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace corvex::test {

namespace {

// Pixels whose colour moved less than this (0-255 per channel) belong to what is behind.
constexpr int kChangedPixel = 16;
// Which of the changed pixels decides, by rank of their contrast: for text the strokes' cores
// (drawn in the text's own colour; thin strokes have few of them), for a picture nearly all of
// it, so a faint picture with a few dark pixels does not pass.
constexpr double kTextQuantile = 1.0;
constexpr double kPictureQuantile = 0.97;
// How far (in points) a view may poke out before it counts as cut off.
constexpr double kSlack = 1.0;
// A disabled control's contrast above this share of its enabled contrast does not look dimmed.
constexpr double kDimmedShare = 0.75;
// An enabled control shown at this opacity or less looks disabled.
constexpr double kDimmedAlpha = 0.5;
// A key face whose opaque pixels are this close to one colour is plain: it shows no picture.
constexpr int kPlainColourDistance = 40;
constexpr double kPlainShare = 0.97;

// Swallows the paint events of the widgets it watches, so what lies behind them shows.
class PaintSuppressor final : public QObject {
public:
    PaintSuppressor() = default;
    PaintSuppressor(const PaintSuppressor&) = delete;
    PaintSuppressor& operator=(const PaintSuppressor&) = delete;
    ~PaintSuppressor() override
    {
        for (const auto& widget : std::as_const(m_watched)) {
            if (widget)
                widget->removeEventFilter(this);
        }
    }
    void watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        m_watched << widget;
    }
    void watchTree(QWidget* widget)
    {
        watch(widget);
        for (QWidget* child : widget->findChildren<QWidget*>())
            watch(child);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }

private:
    QList<QPointer<QWidget>> m_watched;
};

double linearChannel(int value)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double s = i / 255.0;
            t[size_t(i)] = s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[size_t(std::clamp(value, 0, 255))];
}

double luminance(QRgb pixel)
{
    return 0.2126 * linearChannel(qRed(pixel)) + 0.7152 * linearChannel(qGreen(pixel)) + 0.0722 * linearChannel(qBlue(pixel));
}

int colourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// How strongly `shown` stands out from `behind`: the contrast of the changed pixels (1 when
// nothing changed, that is when nothing can be seen).
struct Ink {
    int changed = 0;
    double contrast = 1.0;
};

Ink compareInk(const QImage& shown, const QImage& behind, double quantile = kPictureQuantile)
{
    Ink ink;
    std::vector<double> ratios;
    const int w = std::min(shown.width(), behind.width());
    const int h = std::min(shown.height(), behind.height());
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(behind.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (colourDistance(a[x], b[x]) < kChangedPixel)
                continue;
            ratios.push_back(contrastRatio(a[x], b[x]));
        }
    }
    ink.changed = int(ratios.size());
    if (ratios.empty())
        return ink;
    const auto at = ratios.begin() + std::ptrdiff_t(std::floor(quantile * double(ratios.size() - 1)));
    std::nth_element(ratios.begin(), at, ratios.end());
    ink.contrast = *at;
    return ink;
}

// How strongly a surface stands out from what lies under it: the median contrast over every
// pixel of the area, unchanged ones included, so a card that is there only at its rounded
// corners or a few specks does not count as one.
double surfaceContrast(const QImage& shown, const QImage& under)
{
    std::vector<double> ratios;
    const int w = std::min(shown.width(), under.width());
    const int h = std::min(shown.height(), under.height());
    ratios.reserve(size_t(std::max(0, w * h)));
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        for (int x = 0; x < w; ++x)
            ratios.push_back(contrastRatio(a[x], b[x]));
    }
    if (ratios.empty())
        return 1.0;
    const auto at = ratios.begin() + std::ptrdiff_t(ratios.size() / 2);
    std::nth_element(ratios.begin(), at, ratios.end());
    return *at;
}

bool hasVisiblePixel(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return false;
    if (!pixmap.hasAlphaChannel())
        return true;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 8)
                return true;
        }
    }
    return false;
}

// Contrast within the picture itself, between its light and dark opaque parts: a badge that
// carries its own background (a white number on a coloured square) is readable whatever lies
// behind it.
double innerContrast(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<double> levels;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= 250)
                levels.push_back(luminance(line[x]));
        }
    }
    if (levels.size() < 2)
        return 1.0;
    std::sort(levels.begin(), levels.end());
    const double dark = levels[size_t(0.03 * double(levels.size() - 1))];
    const double light = levels[size_t(0.97 * double(levels.size() - 1))];
    return (light + 0.05) / (dark + 0.05);
}

bool hasTransparency(const QPixmap& pixmap)
{
    if (pixmap.isNull() || !pixmap.hasAlphaChannel())
        return false;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 250)
                return true;
        }
    }
    return false;
}

// A picture that is one colour where it is opaque (a plain circle or rounded key face): it
// carries no symbol of its own.
bool isPlainFace(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> opaque;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= 250)
                opaque.push_back(line[x]);
        }
    }
    if (opaque.empty())
        return true;
    // The median colour per channel stands for the face.
    auto median = [&opaque](int (*channel)(QRgb)) {
        std::vector<int> values;
        values.reserve(opaque.size());
        for (QRgb p : opaque)
            values.push_back(channel(p));
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    const QRgb face = qRgb(median(qRed), median(qGreen), median(qBlue));
    const auto close = std::count_if(opaque.begin(), opaque.end(),
                                     [face](QRgb p) { return colourDistance(p, face) <= kPlainColourDistance; });
    return double(close) >= kPlainShare * double(opaque.size());
}

// Where the visible pixels of a picture drawn into `rect` (window coordinates) the way `mode`
// says are drawn, in window coordinates.
QRectF pictureRect(const QPixmap& picture, ContentMode mode, const QRectF& rect)
{
    if (picture.isNull())
        return rect;
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) <= 8)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return QRectF();
    const QSizeF size = ImageView::pointSize(picture);
    QRectF drawn = rect;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::ScaleAspectFill:
        break;
    case ContentMode::ScaleAspectFit: {
        const QSizeF fitted = size.scaled(rect.size(), Qt::KeepAspectRatio);
        drawn = QRectF(rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        break;
    }
    case ContentMode::Center:
        drawn = QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
        break;
    }
    const double sx = drawn.width() / image.width();
    const double sy = drawn.height() / image.height();
    return QRectF(drawn.left() + left * sx, drawn.top() + top * sy, (right - left + 1) * sx, (bottom - top + 1) * sy) & rect;
}

bool containsWithSlack(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() - kSlack && inner.right() <= outer.right() + kSlack
        && inner.top() >= outer.top() - kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

QString className(const QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? name.mid(colon + 1) : name;
}

QString number(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 1);
}

QString rectText(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()));
}

QRectF pictureRect(const ImageView* view, const QRectF& rect)
{
    return pictureRect(view->image(), view->contentMode(), rect);
}

// A text as shown: by a label, or drawn by a button as a label would.
struct ShownText {
    QString text;
    Label::TextStyle style;
    qreal width = 0; // the width the font is fitted to (the frame's)
    QColor color;
};

ShownText shownText(const Label* label)
{
    return {label->text(),
            Label::TextStyle{label->font(), label->textAlignment(), label->numberOfLines(), label->adjustsFontSizeToFitWidth(),
                             label->minimumScaleFactor(), label->lineBreakMode()},
            label->frame().width(), label->textColor()};
}

// One view on screen at the moment of a pass.
struct Node {
    View* view = nullptr;
    int parent = -1;
    int order = 0;
    int end = 0; // one past the order of the last descendant
    QRectF rect;    // in window coordinates, as drawn
    QRectF visible; // the part no ancestor clips
    double alpha = 1;
    bool insideDisabled = false;
    QString path;
};

class Pass {
public:
    Pass(Window* window, QList<LintFinding>& findings, QSet<QString>& seen)
        : m_window(window)
        , m_findings(findings)
        , m_seen(seen)
    {
        mapControllers();
        collect(window, -1, QRectF(QPointF(0, 0), window->size()), 1.0, false, QString());
        markCovered();
    }

    // Checks every node, or only those inside `within` (a scroll view scrolled to its end).
    void check(const View* within = nullptr)
    {
        QList<int> controls;
        for (int i = 0; i < int(m_nodes.size()); ++i) {
            const Node& node = m_nodes[size_t(i)];
            if (m_covered[size_t(i)] || node.alpha < 0.02)
                continue;
            if (within && !within->isAncestorOf(node.view))
                continue;
            if (node.visible.isEmpty()) {
                checkWhollyOutside(i);
                continue;
            }
            if (auto* label = qobject_cast<Label*>(node.view))
                checkLabel(i, label);
            else if (auto* image = qobject_cast<ImageView*>(node.view))
                checkImage(i, image);
            if (auto* button = qobject_cast<Button*>(node.view)) {
                if (!button->hasTitleLabel())
                    checkDrawnTitle(i, button);
                if (!button->hasImageView())
                    checkDrawnPicture(i, button);
            }
            if (auto* control = qobject_cast<Control*>(node.view)) {
                checkControl(i, control);
                if (drawsSomething(control))
                    controls << i;
            }
        }
        checkOverlaps(controls);
    }

    [[nodiscard]] QList<ScrollView*> scrollViews() const
    {
        QList<ScrollView*> found;
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            auto* scroll = qobject_cast<ScrollView*>(m_nodes[i].view);
            if (scroll && !m_covered[i] && !m_nodes[i].visible.isEmpty() && scroll->isScrollEnabled())
                found << scroll;
        }
        return found;
    }

private:
    void mapControllers()
    {
        std::function<void(ViewController*)> walk = [&](ViewController* controller) {
            if (!controller)
                return;
            if (controller->isViewLoaded())
                m_controllers.insert(controller->view(), controller);
            for (ViewController* child : controller->childViewControllers())
                walk(child);
        };
        walk(m_window->rootViewController());
        for (ViewController* presented : m_window->presentedViewControllers())
            walk(presented);
        // While a drawer shows a side, the centre slid aside is only there to be tapped away.
        for (auto it = m_controllers.cbegin(); it != m_controllers.cend(); ++it) {
            auto* drawer = qobject_cast<SideDrawerController*>(it.value());
            if (drawer && (drawer->isLeftOpen() || drawer->isRightOpen()) && drawer->centerViewController()
                && drawer->centerViewController()->isViewLoaded())
                m_backdrops.insert(drawer->centerViewController()->view());
        }
    }

    QString segmentOf(View* view) const
    {
        if (ViewController* controller = m_controllers.value(view))
            return className(controller);
        if (auto* cell = qobject_cast<TableViewCell*>(view)) {
            for (QWidget* up = view->parentWidget(); up; up = up->parentWidget()) {
                if (auto* table = qobject_cast<TableView*>(up)) {
                    if (const auto index = table->indexPathForCell(cell))
                        return QStringLiteral("row %1.%2").arg(index->section).arg(index->row);
                    break;
                }
            }
        }
        if (auto* cell = qobject_cast<CollectionViewCell*>(view)) {
            for (QWidget* up = view->parentWidget(); up; up = up->parentWidget()) {
                if (auto* grid = qobject_cast<CollectionView*>(up)) {
                    if (const auto index = grid->indexPathForCell(cell))
                        return QStringLiteral("item %1.%2").arg(index->section).arg(index->item());
                    break;
                }
            }
        }
        return view->name().isEmpty() ? className(view) : view->name();
    }

    void collect(View* view, int parent, const QRectF& clip, double alpha, bool disabled, const QString& parentPath)
    {
        Node node;
        node.view = view;
        node.parent = parent;
        node.order = int(m_nodes.size());
        const QPointF origin = view == m_window ? QPointF(0, 0) : QPointF(view->mapTo(m_window, QPoint(0, 0)));
        node.rect = QRectF(origin, QSizeF(view->size()));
        node.visible = node.rect & clip;
        node.alpha = alpha * view->presentedAlpha();
        auto* control = qobject_cast<Control*>(view);
        node.insideDisabled = disabled || (control && !control->isEnabled());
        node.path = parentPath;
        const int index = node.order;
        m_nodes.push_back(node);

        // Children in stacking order, each named once among its siblings.
        QList<View*> children;
        for (QObject* object : view->children()) {
            auto* child = qobject_cast<View*>(object);
            if (!child || child->isHidden())
                continue;
            if (view == m_window && child->name() == QLatin1String("statusBar")) {
                m_statusBar = child;
                continue;
            }
            // Pull-to-refresh headers and load-more footers only show while the user drags past an end.
            if (qobject_cast<RefreshHeader*>(child) || qobject_cast<LoadMoreFooter*>(child) || m_backdrops.contains(child))
                continue;
            children << child;
        }
        // What a presented screen or an overlay (an alert, a sheet, a chooser over a dimmed
        // screen) lies over is only its backdrop: the user sees and reaches the topmost layer and
        // what is above it. In the window any covering layer counts; inside a screen, a layer
        // that paints (a dim or a page), not a transparent container.
        for (int i = int(children.size()) - 1; i > 0; --i) {
            const bool covers = QRectF(children[i]->geometry()).contains(QRectF(QPointF(0, 0), QSizeF(view->size())));
            if (covers && (view == m_window || children[i]->backgroundColor().alpha() > 0)) {
                children = children.mid(i);
                break;
            }
        }
        QHash<QString, int> counts;
        QList<QString> segments;
        for (View* child : children) {
            const QString segment = segmentOf(child);
            segments << segment;
            counts[segment] += 1;
        }
        QHash<QString, int> taken;
        for (int i = 0; i < children.size(); ++i) {
            QString segment = segments[i];
            if (counts.value(segment) > 1)
                segment += QStringLiteral("[%1]").arg(taken[segments[i]]++);
            const QString path = parentPath.isEmpty() ? segment : parentPath + QLatin1Char('/') + segment;
            collect(children[i], index, m_nodes[size_t(index)].visible, m_nodes[size_t(index)].alpha,
                    m_nodes[size_t(index)].insideDisabled, path);
        }
        m_nodes[size_t(index)].end = int(m_nodes.size());
        if (view == m_window && m_statusBar && !m_statusBar->isHidden()) {
            // The status bar lies over everything.
            Node bar;
            bar.view = m_statusBar;
            bar.parent = index;
            bar.order = int(m_nodes.size());
            bar.end = bar.order + 1;
            bar.rect = QRectF(QPointF(m_statusBar->mapTo(m_window, QPoint(0, 0))), QSizeF(m_statusBar->size()));
            bar.visible = bar.rect;
            bar.path = QStringLiteral("statusBar");
            m_nodes.push_back(bar);
            m_nodes[size_t(index)].end = int(m_nodes.size());
            m_statusBarIndex = bar.order;
        }
    }

    [[nodiscard]] bool isAncestor(int ancestor, int node) const
    {
        return ancestor < node && node < m_nodes[size_t(ancestor)].end;
    }

    [[nodiscard]] bool isOpaque(const Node& node) const
    {
        if (node.alpha < 0.99 || node.view == m_statusBar)
            return false;
        if (auto* bar = qobject_cast<NavigationBar*>(node.view))
            return !bar->isTranslucent() && bar->barTintColor().alpha() == 255;
        if (qobject_cast<TabBar*>(node.view))
            return true;
        const QColor background = node.view->backgroundColor();
        return background.alpha() == 255 && node.view->cornerRadius() <= 0;
    }

    // A view wholly under an opaque view painted after it is not on screen.
    void markCovered()
    {
        m_covered.assign(m_nodes.size(), false);
        std::vector<int> opaque;
        for (int i = 0; i < int(m_nodes.size()); ++i) {
            if (isOpaque(m_nodes[size_t(i)]) && !m_nodes[size_t(i)].visible.isEmpty())
                opaque.push_back(i);
        }
        for (int i = 0; i < int(m_nodes.size()); ++i) {
            const Node& node = m_nodes[size_t(i)];
            if (node.parent >= 0 && m_covered[size_t(node.parent)]) {
                m_covered[size_t(i)] = true;
                continue;
            }
            for (int o : opaque) {
                if (o <= i || isAncestor(i, o))
                    continue;
                if (m_nodes[size_t(o)].visible.contains(node.visible)) {
                    m_covered[size_t(i)] = true;
                    break;
                }
            }
        }
    }

    // Bars painted over the node (the status bar, navigation and tab bars).
    [[nodiscard]] QRectF withoutBars(QRectF region, int node, const QRectF& target) const
    {
        for (int i = 0; i < int(m_nodes.size()); ++i) {
            const Node& bar = m_nodes[size_t(i)];
            const bool isBar = i == m_statusBarIndex || qobject_cast<NavigationBar*>(bar.view) || qobject_cast<TabBar*>(bar.view);
            if (!isBar || i <= node || isAncestor(i, node) || m_covered[size_t(i)] || bar.visible.isEmpty())
                continue;
            const QRectF b = bar.visible;
            if (b.bottom() <= region.top() || b.top() >= region.bottom() || b.right() <= region.left() || b.left() >= region.right()
                || b.right() <= target.left() || b.left() >= target.right())
                continue;
            if (b.center().y() < region.center().y())
                region.setTop(std::max(region.top(), b.bottom()));
            else
                region.setBottom(std::min(region.bottom(), b.top()));
        }
        return region;
    }

    void report(LintRule rule, int node, const QString& detail)
    {
        const QString& path = m_nodes[size_t(node)].path;
        const QString key = lintRuleName(rule) + QLatin1Char('|') + path;
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        m_findings.append({rule, path, detail});
    }

    // Whether a scroll view around chain[from] (the chain runs from a view outwards) can scroll
    // up and down.
    [[nodiscard]] bool outerScrollsVertically(const QList<int>& chain, int from) const
    {
        for (int m = from; m + 1 < chain.size(); ++m) {
            auto* scroll = qobject_cast<ScrollView*>(m_nodes[size_t(chain[m + 1])].view);
            if (scroll && scroll->contentView() == m_nodes[size_t(chain[m])].view
                && scroll->maximumOffset().y() > scroll->minimumOffset().y())
                return true;
        }
        return false;
    }

    // Whether a user can bring `target` (window coordinates) wholly into view by scrolling.
    void checkReach(int index, const QRectF& target)
    {
        QList<int> chain;
        for (int up = m_nodes[size_t(index)].parent; up >= 0; up = m_nodes[size_t(up)].parent)
            chain << up;
        QRectF need = target;
        int k = 0;
        bool scrolled = false;
        while (k < chain.size()) {
            const Node& ancestor = m_nodes[size_t(chain[k])];
            auto* scroll = k + 1 < chain.size() ? qobject_cast<ScrollView*>(m_nodes[size_t(chain[k + 1])].view) : nullptr;
            if (scroll && scroll->contentView() == ancestor.view) {
                if (!containsWithSlack(ancestor.rect, need)) {
                    report(LintRule::Reach, index,
                           QStringLiteral("lies outside the content of %1 %2").arg(m_nodes[size_t(chain[k + 1])].path, rectText(need)));
                    return;
                }
                // What the scroll view can show: its own rectangle, as far as the views around it
                // (up to the next scroll view) and the bars over it leave it visible.
                QRectF region = m_nodes[size_t(chain[k + 1])].rect;
                int j = k + 2;
                for (; j < chain.size(); ++j) {
                    const Node& outer = m_nodes[size_t(chain[j])];
                    if (j + 1 < chain.size()) {
                        auto* next = qobject_cast<ScrollView*>(m_nodes[size_t(chain[j + 1])].view);
                        if (next && next->contentView() == outer.view)
                            break;
                    }
                    region &= outer.rect;
                }
                // The bars lie still in the window. While a scroll view further out can move this
                // one up and down, that one's own check weighs them: here, with this one scrolled
                // partly past the window's top, a bar would seem to lie below it.
                if (!outerScrollsVertically(chain, j))
                    region = withoutBars(region, index, need);
                // Where the content is drawn, not the offset it is heading for: a page turn in
                // flight has already set the new offset while the content is still on its way,
                // and the views looked at lie where they are drawn.
                const QPointF at = m_nodes[size_t(chain[k + 1])].rect.topLeft() - ancestor.rect.topLeft();
                const QPointF min = scroll->minimumOffset();
                const QPointF max = scroll->maximumOffset();
                // How far the content can move from where it is now.
                const double dxLow = at.x() - max.x();
                const double dxHigh = at.x() - min.x();
                const double dyLow = at.y() - max.y();
                const double dyHigh = at.y() - min.y();
                const bool reachable = need.top() >= region.top() - dyHigh - kSlack && need.bottom() <= region.bottom() - dyLow + kSlack
                    && need.left() >= region.left() - dxHigh - kSlack && need.right() <= region.right() - dxLow + kSlack;
                if (!reachable) {
                    report(LintRule::Reach, index,
                           QStringLiteral("%1 cannot be scrolled into the visible part %2 of %3 (offsets %4..%5 across, %6..%7 down)")
                               .arg(rectText(need), rectText(region), m_nodes[size_t(chain[k + 1])].path, number(min.x()),
                                    number(max.x()), number(min.y()), number(max.y())));
                    return;
                }
                auto shift = [](double low, double high, double needLow, double needHigh, double regionLow, double regionHigh) {
                    const double lo = regionLow - needLow;
                    const double hi = regionHigh - needHigh;
                    const double wanted = lo <= hi ? std::clamp(0.0, lo, hi) : std::clamp(0.0, hi, lo);
                    return std::clamp(wanted, low, high);
                };
                const double dx = shift(dxLow, dxHigh, need.left(), need.right(), region.left(), region.right());
                const double dy = shift(dyLow, dyHigh, need.top(), need.bottom(), region.top(), region.bottom());
                need = need.translated(dx, dy) & region;
                scrolled = true;
                k = j;
                continue;
            }
            if (!containsWithSlack(ancestor.rect, need)) {
                const QString where = ancestor.view == m_window ? QStringLiteral("the window") : ancestor.path;
                report(LintRule::Reach, index, QStringLiteral("%1 is cut off by %2 %3").arg(rectText(need), where, rectText(ancestor.rect)));
                return;
            }
            ++k;
        }
        if (!scrolled) {
            const QRectF region = withoutBars(QRectF(QPointF(0, 0), m_window->size()), index, need);
            if (!containsWithSlack(region, need))
                report(LintRule::Reach, index, QStringLiteral("%1 lies under a bar (the open part is %2)").arg(rectText(need), rectText(region)));
        }
    }

    // Content that no part of shows (outside the window, or clipped away whole by a view around
    // it) is reachable only if scrolling brings it into view: a row scrolled past or the next
    // page of a pager is, a label placed below the end of a box that clips is not.
    void checkWhollyOutside(int index)
    {
        const Node& node = m_nodes[size_t(index)];
        if (node.rect.width() < 1 || node.rect.height() < 1)
            return;
        if (auto* label = qobject_cast<Label*>(node.view)) {
            if (!label->text().trimmed().isEmpty() && label->textColor().alpha() > 0)
                checkReach(index, inkRect(label, node.rect));
        } else if (auto* control = qobject_cast<Control*>(node.view)) {
            if (drawsSomething(control))
                checkReach(index, shownRect(index, control));
        }
    }

    // Whether `rect` (window coordinates) is on screen whole: no ancestor clips it and no bar
    // lies over it. Pixels are measured only then.
    [[nodiscard]] bool fullyShown(int index, const QRectF& rect) const
    {
        const Node& node = m_nodes[size_t(index)];
        if (rect.isEmpty() || !containsWithSlack(node.visible, rect))
            return false;
        return containsWithSlack(withoutBars(node.visible, index, rect), rect);
    }

    QImage render(const QRect& area) const
    {
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        m_window->render(&image, QPoint(0, 0), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        return image;
    }

    [[nodiscard]] static QRectF inkRect(const ShownText& shown, const QRectF& rect)
    {
        const QSizeF text = Label::textSize(shown.text, shown.style, rect.width());
        const double w = std::min(text.width(), rect.width());
        const double h = std::min(text.height(), rect.height());
        double x = rect.left();
        if (shown.style.alignment & Qt::AlignHCenter)
            x += (rect.width() - w) / 2;
        else if (shown.style.alignment & Qt::AlignRight)
            x += rect.width() - w;
        return QRectF(x, rect.top() + (rect.height() - h) / 2, w, h);
    }

    [[nodiscard]] static QRectF inkRect(const Label* label, const QRectF& rect) { return inkRect(shownText(label), rect); }

    // Where a button's drawn title and picture lie in the window: their frames' whole pixels.
    [[nodiscard]] QRectF inWindow(const Button* button, const QRectF& frame) const
    {
        const QRect pixels = View::pixelsOf(frame);
        return QRectF(QRect(button->mapTo(m_window, pixels.topLeft()), pixels.size()));
    }

    [[nodiscard]] static ShownText drawnTitle(const Button* button)
    {
        return {button->currentTitle(), button->titleStyle(), button->titleFrame().width(), button->currentTitleColor()};
    }

    // The title a button draws itself: within reach, not cut, and readable.
    void checkDrawnTitle(int index, Button* button)
    {
        const Node& node = m_nodes[size_t(index)];
        const ShownText title = drawnTitle(button);
        if (title.text.trimmed().isEmpty() || title.color.alpha() == 0)
            return;
        const QRectF rect = inWindow(button, button->titleFrame());
        const QRectF ink = inkRect(title, rect);
        checkTextCut(index, title, rect);
        if (node.insideDisabled || !fullyShown(index, ink))
            return;
        const QRect area = ink.toAlignedRect();
        const QImage shown = render(area);
        button->setDrawnContentHidden(true, false);
        const QImage behind = render(area);
        button->setDrawnContentHidden(false, false);
        checkTextContrast(index, title, compareInk(shown, behind, kTextQuantile));
    }

    // The picture a button draws itself: something to see, standing out from what is behind.
    void checkDrawnPicture(int index, Button* button)
    {
        const Node& node = m_nodes[size_t(index)];
        const QPixmap picture = button->shownImage();
        const QRectF rect = inWindow(button, button->imageFrame());
        if (picture.isNull() || rect.width() < 3 || rect.height() < 3)
            return;
        if (!hasVisiblePixel(picture)) {
            report(LintRule::Picture, index, QStringLiteral("its picture is fully transparent"));
            return;
        }
        if (node.insideDisabled || !hasTransparency(picture) || !fullyShown(index, rect)
            || innerContrast(picture) >= ScreenLint::kLargeContrast)
            return;
        const QRect area = rect.toAlignedRect();
        const QImage shown = render(area);
        button->setDrawnContentHidden(false, true);
        const QImage behind = render(area);
        button->setDrawnContentHidden(false, false);
        const Ink ink = compareInk(shown, behind);
        if (ink.contrast < ScreenLint::kLargeContrast)
            report(LintRule::Contrast, index,
                   QStringLiteral("its picture has contrast %1 : 1, needs 3 : 1").arg(QString::number(ink.contrast, 'f', 2)));
    }

    void checkTextContrast(int index, const ShownText& text, const Ink& ink)
    {
        const QFont font = Label::fittedFont(text.text, text.style, text.width);
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        const bool large = size >= ScreenLint::kLargeText || (font.weight() >= QFont::Bold && size >= ScreenLint::kLargeBoldText);
        const double needed = large ? ScreenLint::kLargeContrast : ScreenLint::kTextContrast;
        if (ink.contrast < needed) {
            report(LintRule::Contrast, index,
                   QStringLiteral("text \"%1\" at %2 pt has contrast %3 : 1, needs %4 : 1")
                       .arg(text.text.left(20), number(size), QString::number(ink.contrast, 'f', 2), number(needed)));
        }
    }

    void checkLabel(int index, Label* label)
    {
        const Node& node = m_nodes[size_t(index)];
        if (label->text().trimmed().isEmpty() || label->textColor().alpha() == 0)
            return;
        const QRectF ink = inkRect(label, node.rect);
        checkReach(index, ink);
        checkTextCut(index, shownText(label), m_nodes[size_t(index)].rect);
        if (node.insideDisabled || !fullyShown(index, ink))
            return;
        const QRect area = ink.toAlignedRect();
        const QImage shown = render(area);
        QImage behind;
        {
            const QColor text = label->textColor();
            const QColor highlighted = label->highlightedTextColor();
            label->setTextColor(Qt::transparent);
            label->setHighlightedTextColor(Qt::transparent);
            behind = render(area);
            label->setTextColor(text);
            label->setHighlightedTextColor(highlighted);
        }
        Ink ink2 = compareInk(shown, behind, kTextQuantile);
        if (ink2.changed == 0) {
            // A label that paints its text in its own colours: take the whole label away.
            PaintSuppressor hide;
            hide.watch(label);
            ink2 = compareInk(shown, render(area), kTextQuantile);
        }
        checkTextContrast(index, shownText(label), ink2);
        checkOverlaySurface(index, label, area);
    }

    // The layer over the screens a node belongs to (an alert, a sheet, the progress overlay, a
    // banner), or -1 for a node of the screens themselves.
    [[nodiscard]] int overlayLayer(int index) const
    {
        int up = index;
        while (up >= 0 && m_nodes[size_t(up)].parent >= 0 && m_nodes[size_t(m_nodes[size_t(up)].parent)].view != m_window)
            up = m_nodes[size_t(up)].parent;
        if (up < 0 || m_nodes[size_t(up)].parent < 0)
            return -1;
        return m_window->overlays().contains(m_nodes[size_t(up)].view) ? up : -1;
    }

    // A text laid over a screen without dimming it (a message, a banner) must lie on a card that
    // stands out from the screen beneath: the text alone reads well on a page of the same
    // colour as its card and still passes for the page's own words. What is laid over a dim
    // needs no such card: the dim already tells the screen is not what is asked about.
    void checkOverlaySurface(int index, Label* label, const QRect& area)
    {
        const int layer = overlayLayer(index);
        if (layer < 0)
            return;
        const Node& root = m_nodes[size_t(layer)];
        const bool dims = containsWithSlack(root.rect, QRectF(QPointF(0, 0), m_window->size()))
            && root.view->backgroundColor().alpha() > 0;
        if (dims)
            return;
        const QColor text = label->textColor();
        const QColor highlighted = label->highlightedTextColor();
        label->setTextColor(Qt::transparent);
        label->setHighlightedTextColor(Qt::transparent);
        const QImage card = render(area);
        QImage beneath;
        {
            // The label and every view of the layer around it make the card; without them the
            // screen beneath shows.
            PaintSuppressor hide;
            for (int up = index; up >= 0 && up >= layer; up = m_nodes[size_t(up)].parent)
                hide.watch(m_nodes[size_t(up)].view);
            beneath = render(area);
        }
        label->setTextColor(text);
        label->setHighlightedTextColor(highlighted);
        const double contrast = surfaceContrast(card, beneath);
        if (contrast < ScreenLint::kLargeContrast) {
            report(LintRule::Contrast, index,
                   QStringLiteral("text \"%1\" over the screen lies on no card that stands out from it (contrast %2 : 1, needs 3 : 1)")
                       .arg(label->text().left(20), QString::number(contrast, 'f', 2)));
        }
    }

    void checkTextCut(int index, const ShownText& label, const QRectF& rect)
    {
        const QFont font = Label::fittedFont(label.text, label.style, label.width);
        const QFontMetricsF metrics(font);
        const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        QString why;
        if (label.style.lines == 1) {
            const QString line = label.text.split(QLatin1Char('\n')).first();
            const double natural = metrics.horizontalAdvance(line);
            if (natural > rect.width() + 0.5)
                why = QStringLiteral("needs %1 pt of width, has %2").arg(number(std::ceil(natural)), number(rect.width()));
            else if (rect.height() + 0.5 < em)
                why = QStringLiteral("needs %1 pt of height, has %2").arg(number(em), number(rect.height()));
        } else {
            const QStringList shown = Label::displayedLines(label.text, label.style, label.width);
            QString joined = shown.join(QString());
            joined.remove(QLatin1Char(' '));
            QString whole = label.text;
            whole.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
            const double height = shown.size() * metrics.lineSpacing();
            if (joined != whole)
                why = QStringLiteral("shows %1 of its lines").arg(shown.size());
            else if (height - rect.height() > metrics.lineSpacing() - em + 1)
                why = QStringLiteral("needs %1 pt of height for %2 lines, has %3").arg(number(std::ceil(height))).arg(shown.size()).arg(number(rect.height()));
        }
        if (!why.isEmpty())
            report(LintRule::TextCut, index, QStringLiteral("\"%1\" %2").arg(label.text.left(24), why));
    }

    void checkImage(int index, ImageView* image)
    {
        const Node& node = m_nodes[size_t(index)];
        if (node.rect.width() < 3 || node.rect.height() < 3)
            return;
        if (image->image().isNull()) {
            // A picture view given no picture but a colour of its own is a plain box.
            const bool meantAsPicture = !image->imageUrl().isEmpty() || !image->imageName().isEmpty()
                || (image->backgroundColor().alpha() == 0 && image->borderWidth() <= 0);
            if (meantAsPicture)
                report(LintRule::Picture, index, QStringLiteral("shows no picture"));
            return;
        }
        if (!hasVisiblePixel(image->image())) {
            report(LintRule::Picture, index, QStringLiteral("its picture is fully transparent"));
            return;
        }
        // Photographs fill their rectangle; symbols (with transparent parts) must stand out.
        if (node.insideDisabled || !hasTransparency(image->image()) || !fullyShown(index, node.rect)
            || innerContrast(image->image()) >= ScreenLint::kLargeContrast)
            return;
        const QRect area = node.rect.toAlignedRect();
        const QImage shown = render(area);
        QImage behind;
        if (image->backgroundColor().alpha() == 0 && image->borderWidth() <= 0) {
            PaintSuppressor hide;
            hide.watch(image);
            behind = render(area);
        } else {
            const QPixmap picture = image->image();
            const QString name = image->imageName();
            QPixmap clear(picture.size());
            clear.setDevicePixelRatio(picture.devicePixelRatio());
            clear.fill(Qt::transparent);
            image->setImage(clear);
            behind = render(area);
            if (name.isEmpty())
                image->setImage(picture);
            else
                image->setImageNamed(name);
        }
        const Ink ink = compareInk(shown, behind);
        if (ink.contrast < ScreenLint::kLargeContrast) {
            const QString what = image->imageName().isEmpty() ? QStringLiteral("picture") : image->imageName();
            report(LintRule::Contrast, index,
                   QStringLiteral("%1 has contrast %2 : 1, needs 3 : 1").arg(what, QString::number(ink.contrast, 'f', 2)));
        }
    }

    // Whether the control paints anything a user can see (a transparent hit area does not).
    [[nodiscard]] static bool drawsSomething(const Control* control)
    {
        if (control->backgroundColor().alpha() > 0 || control->borderWidth() > 0)
            return true;
        if (auto* button = qobject_cast<const Button*>(control)) {
            return !button->currentTitle().isEmpty() || !button->currentImage().isNull()
                || !button->currentBackgroundImage().isNull() || hasShownContent(control);
        }
        return true;
    }

    [[nodiscard]] static bool hasShownContent(const View* view)
    {
        for (QObject* object : view->children()) {
            auto* child = qobject_cast<View*>(object);
            if (!child || child->isHidden())
                continue;
            if (auto* label = qobject_cast<Label*>(child); label && !label->text().isEmpty())
                return true;
            if (auto* image = qobject_cast<ImageView*>(child); image && !image->image().isNull())
                return true;
            if (child->backgroundColor().alpha() > 0 || hasShownContent(child))
                return true;
        }
        return false;
    }

    // The rectangle a control shows: a button's title and picture, else its whole frame.
    [[nodiscard]] QRectF shownRect(int index, const Control* control) const
    {
        const QRectF rect = m_nodes[size_t(index)].rect;
        auto* button = qobject_cast<const Button*>(control);
        if (!button || control->backgroundColor().alpha() > 0 || control->borderWidth() > 0 || !button->currentBackgroundImage().isNull())
            return rect;
        // Read without making the label or the picture's view of a button that draws them.
        QRectF shown;
        if (button->hasTitleLabel()) {
            if (Label* title = button->titleLabel(); !title->isHidden() && !title->text().isEmpty())
                shown |= inkRect(title, QRectF(QPointF(title->mapTo(m_window, QPoint(0, 0))), QSizeF(title->size())));
        } else if (!button->currentTitle().isEmpty()) {
            shown |= inkRect(drawnTitle(button), inWindow(button, button->titleFrame()));
        }
        if (button->hasImageView()) {
            if (ImageView* picture = button->imageView(); !picture->isHidden())
                shown |= pictureRect(picture, QRectF(QPointF(picture->mapTo(m_window, QPoint(0, 0))), QSizeF(picture->size())));
        } else if (!button->shownImage().isNull()) {
            shown |= pictureRect(button->shownImage(), ContentMode::ScaleToFill, inWindow(button, button->imageFrame()));
        }
        return shown.isEmpty() ? rect : shown;
    }

    // Contrast of the control against what lies behind it, in its current state.
    [[nodiscard]] double controlInk(Control* control, const QRect& area) const
    {
        const QImage shown = render(area);
        PaintSuppressor hide;
        hide.watchTree(control);
        return compareInk(shown, render(area)).contrast;
    }

    void checkControl(int index, Control* control)
    {
        const Node& node = m_nodes[size_t(index)];
        if (node.rect.width() < 3 || node.rect.height() < 3 || !drawsSomething(control))
            return;
        auto* button = qobject_cast<Button*>(control);
        if (button && button->currentTitle().isEmpty() && button->currentImage().isNull() && !hasShownContent(button)) {
            const QPixmap face = button->currentBackgroundImage();
            if (face.isNull() || isPlainFace(face)) {
                report(LintRule::Picture, index, face.isNull() ? QStringLiteral("a key with no picture or title")
                                                                : QStringLiteral("a plain key face with no picture or title"));
            } else if (!node.insideDisabled && hasTransparency(face) && fullyShown(index, node.rect)
                       && innerContrast(face) < ScreenLint::kLargeContrast) {
                const QRect area = node.rect.toAlignedRect();
                {
                    const double ink = controlInk(control, area);
                    if (ink < ScreenLint::kLargeContrast)
                        report(LintRule::Contrast, index,
                               QStringLiteral("its picture has contrast %1 : 1, needs 3 : 1").arg(QString::number(ink, 'f', 2)));
                }
            }
        }
        if (control->isUserInteractionEnabled() && control->isEnabled() && node.alpha <= kDimmedAlpha) {
            report(LintRule::DisabledLook, index, QStringLiteral("enabled but drawn at opacity %1").arg(number(node.alpha)));
        }
        if (!control->isEnabled() && node.alpha > kDimmedAlpha && fullyShown(index, node.rect)) {
            const QRect area = node.rect.toAlignedRect();
            {
                const double disabled = controlInk(control, area);
                control->setEnabled(true);
                const double enabled = controlInk(control, area);
                control->setEnabled(false);
                if (enabled > 1.05 && disabled - 1 > kDimmedShare * (enabled - 1)) {
                    report(LintRule::DisabledLook, index,
                           QStringLiteral("disabled but not dimmed (contrast %1 : 1 disabled, %2 : 1 enabled)")
                               .arg(QString::number(disabled, 'f', 2), QString::number(enabled, 'f', 2)));
                }
            }
        }
        checkReach(index, shownRect(index, control));
    }

    void checkOverlaps(const QList<int>& controls)
    {
        for (int a = 0; a < controls.size(); ++a) {
            for (int b = a + 1; b < controls.size(); ++b) {
                const int lower = controls[a];
                const int upper = controls[b];
                if (isAncestor(lower, upper) || isAncestor(upper, lower))
                    continue;
                const QRectF overlap = m_nodes[size_t(lower)].visible & m_nodes[size_t(upper)].visible;
                if (overlap.width() < 2 || overlap.height() < 2)
                    continue;
                report(LintRule::Overlap, lower,
                       QStringLiteral("lies under %1 over %2").arg(m_nodes[size_t(upper)].path, rectText(overlap)));
            }
        }
    }

    Window* m_window;
    QList<LintFinding>& m_findings;
    QSet<QString>& m_seen;
    QHash<const View*, ViewController*> m_controllers;
    QSet<const QWidget*> m_backdrops;
    std::vector<Node> m_nodes;
    std::vector<bool> m_covered;
    View* m_statusBar = nullptr;
    int m_statusBarIndex = -1;
};

} // namespace

QString lintRuleName(LintRule rule)
{
    switch (rule) {
    case LintRule::Reach: return QStringLiteral("reach");
    case LintRule::Overlap: return QStringLiteral("overlap");
    case LintRule::Picture: return QStringLiteral("picture");
    case LintRule::Contrast: return QStringLiteral("contrast");
    case LintRule::DisabledLook: return QStringLiteral("disabled-look");
    case LintRule::TextCut: return QStringLiteral("text-cut");
    }
    return QString();
}

bool lintPathMatches(const QString& pattern, const QString& path)
{
    QStringList parts = pattern.split(QLatin1Char('*'));
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    return QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*")))).match(path).hasMatch();
}

ScreenLint::ScreenLint(Window* window)
    : m_window(window)
{
}

QList<LintFinding> ScreenLint::run()
{
    QList<LintFinding> findings;
    QSet<QString> seen;
    m_window->layoutIfNeeded();
    QList<QPointer<ScrollView>> scrolls;
    {
        Pass pass(m_window, findings, seen);
        pass.check();
        for (ScrollView* scroll : pass.scrollViews())
            scrolls << scroll;
    }
    // Rows and items are made only when scrolled to: look at the far end of each scroll view.
    for (const QPointer<ScrollView>& scroll : std::as_const(scrolls)) {
        if (!scroll)
            continue;
        const QPointF at = scroll->contentOffset();
        const QPointF max = scroll->maximumOffset();
        for (const QPointF end : {QPointF(at.x(), max.y()), QPointF(max.x(), at.y())}) {
            if (std::abs(end.x() - at.x()) < 1 && std::abs(end.y() - at.y()) < 1)
                continue;
            scroll->setContentOffset(end, false);
            scroll->layoutIfNeeded();
            {
                Pass pass(m_window, findings, seen);
                pass.check(scroll);
            }
            scroll->setContentOffset(at, false);
            scroll->layoutIfNeeded();
        }
    }
    return findings;
}

double contrastRatio(QRgb a, QRgb b)
{
    double la = luminance(a);
    double lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

} // namespace corvex::test
