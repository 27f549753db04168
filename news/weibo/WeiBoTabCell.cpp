/*
 * Builds and fills one row of a Weibo post list in code. The constructor makes the fixed
 * first-line views once, and reloadWeiboInfosView then places them against the screen width,
 * strips tags from the text, and creates or drops the thumbnail and the repost box as the post
 * needs. It adds up their heights to get height(). The thumbnail and repost box are made lazily
 * and deleted when a later post lacks them, so a reused cell shows no leftovers from an earlier
 * post. A tap on the thumbnail reports the row last given to setRow to the delegate.
 */
#include "news/weibo/WeiBoTabCell.h"

#include "news/weibo/ProgramWeiBo.h"
#include "news/weibo/WeiBoImagesDelegate.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

const QRectF kUserImageFrame(10, 5, 40, 40);
const QRectF kNameFrame(58, 5, 100, 20);
// The time and the logo are placed from the screen's right edge: on a 320-wide screen the time
// spans 170 to 270 and the logo 280 to 300.
constexpr qreal kTimeRight = 150;
constexpr qreal kLineTop = 5;
constexpr qreal kLineHeight = 20;
constexpr qreal kTimeWidth = 100;
constexpr qreal kLogoRight = 40;
constexpr qreal kLogoSize = 20;
constexpr qreal kTextLeft = 50;
constexpr qreal kTextTop = 35;
constexpr qreal kTextMargins = 70;
constexpr qreal kTextBottomWithout = 30;
constexpr qreal kThumbnailGap = 5;
constexpr qreal kOriginalTextLeft = 3;
constexpr qreal kOriginalTextTop = 10;
constexpr qreal kOriginalPadding = 10;
constexpr qreal kCellBottom = 10;

qreal screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

// The text width of the rows: the screen less the indent and the right margin.
qreal textWidth(qreal w)
{
    return w - kTextMargins;
}

Label* makeTextLabel(qreal fontSize)
{
    auto* label = new Label();
    label->setFont(fontWithName(QStringLiteral("Helvetica Neue"), fontSize));
    label->setTextColor(Qt::black);
    label->setNumberOfLines(0);
    // A post's text can be selected and copied.
    label->setSelectable(true);
    return label;
}

// Width over height in points, used to widen the 100-high thumbnail: a 200 × 100 image gives 2,
// and a zero-height image counts as square and gives 1.
qreal ratioOf(const QPixmap& image)
{
    const QSizeF size = ImageView::pointSize(image);
    return size.height() > 0 ? size.width() / size.height() : 1.0;
}

} // namespace

WeiBoTabCell::WeiBoTabCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier))
{
    setSelectionStyle(SelectionStyle::None);
    m_userImage = new ImageView(kUserImageFrame);
    m_userImage->setName(QStringLiteral("userImageView"));
    m_name = new Label(kNameFrame);
    m_name->setName(QStringLiteral("nameLabel"));
    m_time = new Label();
    m_time->setName(QStringLiteral("timeLabel"));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (Label* label : {m_name, m_time}) {
        label->setFont(fontWithName(QStringLiteral("Heiti SC"), 12));
        label->setTextColor(SystemColors::secondaryText());
    }
    m_logo = new ImageView();
    m_logo->setName(QStringLiteral("sourceLogo"));
    m_text = makeTextLabel(15);
    m_text->setName(QStringLiteral("weiboText"));
    for (View* view : std::initializer_list<View*>{m_userImage, m_name, m_time, m_logo, m_text})
        contentView()->addSubview(view);
}

// Each tag is found in the untouched input, and then every copy of it is removed from the result,
// so a repeated tag goes in one step: "a<b>c<b>d" gives "acd". A "<" with no later ">" ends the
// scan and leaves the rest unchanged.
QString WeiBoTabCell::filterHTML(const QString& html)
{
    QString text = html;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), at);
        if (open < 0)
            break;
        const qsizetype close = html.indexOf(QLatin1Char('>'), open);
        const QString tag = html.mid(open, close < 0 ? -1 : close - open);
        text.remove(tag + QLatin1Char('>'));
        if (close < 0)
            break;
        at = close;
    }
    return text;
}

QString WeiBoTabCell::sourceLogoName(qint32 topicType)
{
    if (topicType == ProgramWeiBo::kTencentWeibo)
        return QString::fromLatin1(kTencentLogo);
    if (topicType == ProgramWeiBo::kSinaWeibo)
        return QString::fromLatin1(kSinaLogo);
    return QString::fromLatin1(kOtherLogo);
}

void WeiBoTabCell::reloadWeiboInfosView(const ProgramWeiBo& weibo)
{
    const qreal w = screenWidth();
    const QPixmap logo = ImageView::imageNamed(QString::fromLatin1(kOtherLogo));
    if (weibo.topic_user_photo.isEmpty())
        m_userImage->setImage(logo);
    else
        m_userImage->setImageWithUrl(QUrl(weibo.topic_user_photo), logo);
    m_name->setText(weibo.topic_user_name.isEmpty() ? weibo.topic_user_id : weibo.topic_user_name);
    m_time->setFrame(QRectF(w - kTimeRight, kLineTop, kTimeWidth, kLineHeight));
    m_time->setText(weibo.short_topic_time);
    m_logo->setFrame(QRectF(w - kLogoRight, kLineTop, kLogoSize, kLogoSize));
    m_logo->setImageNamed(sourceLogoName(weibo.topic_type));
    // When the author name is the no-data placeholder, both the picture and the source logo are
    // hidden, leaving only the name line.
    const bool anonymous = weibo.topic_user_name == QString::fromUtf8(kNoAuthor);
    m_userImage->setHidden(anonymous);
    m_logo->setHidden(anonymous);

    qreal y = kTextBottomWithout;
    // Only a null text hides the label; an empty but non-null text still takes this branch.
    if (!weibo.topic_text.isNull()) {
        m_text->setHidden(false);
        m_text->setText(filterHTML(weibo.topic_text));
        const QSizeF fitted = m_text->textSize(textWidth(w));
        // The frame is never narrower than the text width, so a short post still spans the row.
        m_text->setFrame(QRectF(kTextLeft, kTextTop, std::max(fitted.width(), textWidth(w)), fitted.height()));
        // Example: a 40-high text gives y = 70, a thumbnail then sits at 75 and moves y to 175,
        // and with no repost the cell is 185 high.
        y = fitted.height() + kTextBottomWithout;
    } else {
        m_text->setText(QString());
        m_text->setHidden(true);
    }
    if (!weibo.thumbnail_pic.isEmpty()) {
        y += kThumbnailGap;
        showThumbnail(weibo.thumbnail_pic, y);
        y += kThumbnailHeight;
    } else {
        dropThumbnail();
    }
    if (weibo.isHaveOriginal)
        y += showOriginal(weibo.original_text, y);
    else
        dropOriginal();
    m_height = y + kCellBottom;
}

void WeiBoTabCell::showThumbnail(const QString& urls, qreal y)
{
    const QPixmap placeholder = ImageView::imageNamed(QString::fromLatin1(kThumbnailPlaceholder));
    // Built once and kept across reloads; dropThumbnail deletes it, so the next post with pictures
    // builds a new one.
    if (!m_photo) {
        m_photo = new ImageView();
        m_photo->setName(QStringLiteral("photoImageView"));
        m_photo->setBackgroundColor(Qt::transparent);
        m_photo->setUserInteractionEnabled(true);
        m_photo->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer* tap) {
            if (tap->state() == GestureRecognizer::State::Ended)
                showImagesView();
        }));
        contentView()->addSubview(m_photo);
    }
    m_photo->setHidden(false);
    // It is sized first by the placeholder's ratio and resized by the callback once the real image
    // arrives; the height stays 100.
    m_photo->setFrame(QRectF(kTextLeft, y, kThumbnailHeight * ratioOf(placeholder), kThumbnailHeight));
    // The first address of the list is the thumbnail shown.
    const QString first = urls.section(QLatin1Char(','), 0, 0).trimmed();
    // The guarded pointer lets a late download callback skip the resize if the view was dropped in
    // the meantime.
    QPointer<ImageView> photo = m_photo;
    m_photo->setImageWithUrl(QUrl(first), placeholder, [photo, y](const QPixmap& image) {
        if (photo && !image.isNull())
            photo->setFrame(QRectF(kTextLeft, y, kThumbnailHeight * ratioOf(image), kThumbnailHeight));
    });
}

void WeiBoTabCell::dropThumbnail()
{
    if (!m_photo)
        return;
    m_photo->removeFromSuperview();
    m_photo->deleteLater();
    m_photo = nullptr;
}

qreal WeiBoTabCell::showOriginal(const QString& text, qreal y)
{
    const qreal w = screenWidth();
    if (!m_original) {
        m_original = new View();
        m_original->setName(QStringLiteral("originalWeiboView"));
        auto* background = new ImageView();
        background->setName(QStringLiteral("originalBackground"));
        background->setImageNamed(QString::fromLatin1(kRepostBackground));
        background->setContentMode(ContentMode::ScaleToFill);
        m_original->addSubview(background);
        m_originalText = makeTextLabel(14);
        m_originalText->setName(QStringLiteral("originalText"));
        m_original->addSubview(m_originalText);
        contentView()->addSubview(m_original);
    }
    m_originalText->setText(filterHTML(text));
    const QSizeF fitted = m_originalText->textSize(textWidth(w));
    m_originalText->setFrame(
        QRectF(kOriginalTextLeft, kOriginalTextTop, std::max(fitted.width(), textWidth(w)), fitted.height()));
    m_original->setFrame(QRectF(kTextLeft, y, textWidth(w), fitted.height() + kOriginalPadding));
    m_original->subviews().first()->setFrame(m_original->bounds());
    m_original->setHidden(false);
    // Returns the box's height, which is the text height plus 10; the caller adds it to y, so a
    // 30-high repost adds 40.
    return fitted.height() + kOriginalPadding;
}

void WeiBoTabCell::dropOriginal()
{
    if (!m_original)
        return;
    m_original->removeFromSuperview();
    m_original->deleteLater();
    m_original = nullptr;
    // Both pointers are cleared together so that a later showOriginal rebuilds the box and its
    // label as a pair.
    m_originalText = nullptr;
}

void WeiBoTabCell::showImagesView()
{
    // Without a delegate the tap does nothing.
    if (m_delegate)
        m_delegate->showWeiboImagesForRow(m_row);
}
