/*
 * Builds a programme card's view tree and switches it among three layouts. initUI creates a white
 * background, a poster image, and a text area holding the logo, the channel name, a hidden start
 * time and a two-line programme name, then applies the text layout. setShowType attaches and
 * detaches the poster and the text area and re-places the texts. Until initUI has run, it only
 * stores the type. The destructor deletes the poster or text area when a layout has left it
 * detached.
 */
#include "guide/live/ProgramView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Layout.h"

namespace {

constexpr unsigned kFlexibleMargins = 45; // fixed size, flexible margins
constexpr qreal kLogoTopRatio = 0.1;
constexpr qreal kTextLeftRatio = 0.15;
constexpr qreal kChannelNameHeight = 50;
constexpr qreal kTimeHeight = 20;
constexpr qreal kTimeAbove = 5;
// The programme name's top starts at 4/7 of the card's height: 200 on a 350-high card.
constexpr qreal kNameTopRatio = 4.0 / 7.0;
constexpr qreal kNameHeight = 50;
constexpr qreal kTimeAboveName = 10;
// Where the texts start when the logo is hidden, as a share of the text area's height: 0.2 in the
// full-width text layout, 0.3 beside a poster.
constexpr qreal kTextHiddenLogoTop = 0.2;
constexpr qreal kPosterTextHiddenLogoTop = 0.3;
constexpr qreal kChannelNameSize = 30;
constexpr qreal kTimeSize = 18;
constexpr qreal kProgrammeNameSize = 34;
const QColor kChannelNameColor(143, 143, 143);
const QColor kTimeColor(127, 131, 127);

} // namespace

ProgramView::ProgramView(const QRectF& frame) : View(frame) { }

ProgramView::~ProgramView()
{
    // A layout may have taken the poster or the text area off the card; they are still its own.
    for (View* part : {static_cast<View*>(m_showImageView.data()), m_pgInfoView.data()}) {
        // Only a part with no superview is deleted here. QPointer reads null for a part already
        // destroyed, so it is skipped.
        if (part && !part->superview())
            delete part;
    }
}

void ProgramView::initUI()
{
    const QRectF card = frame();
    const qreal w = card.width();
    const qreal h = card.height();

    m_bgImageView = new ImageView(QRectF(card.x(), card.y(), w, h));
    m_bgImageView->setName(QStringLiteral("bgImageView"));
    m_bgImageView->setBackgroundColor(Qt::white);
    m_bgImageView->setContentMode(ContentMode::ScaleToFill);
    m_bgImageView->setClipsToBounds(true);
    addSubview(m_bgImageView);

    // The poster leaves kPosterStrip free at the bottom: a 300-high card gives a 272-high poster.
    m_showImageView = new ImageView(QRectF(card.x(), card.y(), w, h - kPosterStrip));
    m_showImageView->setName(QStringLiteral("showImageView"));
    m_showImageView->setImageNamed(QStringLiteral("bg_pgm_default"));
    m_showImageView->setContentMode(ContentMode::ScaleToFill);
    m_showImageView->setClipsToBounds(true);
    addSubview(m_showImageView);

    const qreal posterWidth = m_showImageView->frame().width();
    // At this point the poster has the card's full width, so the text area starts zero wide. The
    // setShowType call at the end of initUI gives it the card's bounds.
    m_pgInfoView = new View(QRectF(posterWidth, 0, w - posterWidth, h));
    m_pgInfoView->setName(QStringLiteral("pgInfoView"));
    const qreal areaWidth = m_pgInfoView->frame().width();

    m_tvLogo = new ImageView(QRectF((areaWidth - kLogoSide) / 2, kLogoTopRatio * h, kLogoSide, kLogoSide));
    m_tvLogo->setName(QStringLiteral("tvLogo"));
    m_tvLogo->setImageNamed(QStringLiteral("logo"));
    m_tvLogo->setContentMode(ContentMode::ScaleAspectFit);
    Layout::setAutoresizingMask(m_tvLogo, kFlexibleMargins);
    m_pgInfoView->addSubview(m_tvLogo);

    // The name starts one logo side below the logo's centre. On a 300-high card the logo spans 30
    // to 82, with its centre at 56, so the name's top is 108.
    m_channelNameLabel = new Label(QRectF(kTextLeftRatio * areaWidth, m_tvLogo->frame().center().y() + kLogoSide,
                                          areaWidth, kChannelNameHeight));
    m_channelNameLabel->setName(QStringLiteral("channelNameLabel"));
    m_channelNameLabel->setTextAlignment(Qt::AlignCenter);
    m_channelNameLabel->setTextColor(kChannelNameColor);
    m_channelNameLabel->setFont(systemFont(kChannelNameSize));
    Layout::setAutoresizingMask(m_channelNameLabel, kFlexibleMargins);
    m_pgInfoView->addSubview(m_channelNameLabel);

    // The time label starts 5 above the channel name and hidden. placeTexts later moves it above
    // the programme name.
    m_timeLabel = new Label(QRectF(kTextLeftRatio * areaWidth, m_channelNameLabel->frame().top() - kTimeAbove, areaWidth,
                                   kTimeHeight));
    m_timeLabel->setName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(systemFont(kTimeSize));
    m_timeLabel->setTextAlignment(Qt::AlignCenter);
    m_timeLabel->setTextColor(kTimeColor);
    m_timeLabel->setText(QStringLiteral("00:00"));
    m_timeLabel->setHidden(true);
    Layout::setAutoresizingMask(m_timeLabel, kFlexibleMargins);
    m_pgInfoView->addSubview(m_timeLabel);

    // The name has a fixed width of 380, centred in the area. placeTexts later stretches it to the
    // area's width.
    m_programNameLabel = new Label(QRectF((areaWidth - kProgrammeNameWidth) / 2, h * kNameTopRatio, kProgrammeNameWidth,
                                          kNameHeight));
    m_programNameLabel->setName(QStringLiteral("programNameLabel"));
    m_programNameLabel->setFont(fontWithName(QStringLiteral("Heiti SC"), kProgrammeNameSize));
    m_programNameLabel->setNumberOfLines(2);
    m_programNameLabel->setTextColor(Qt::white);
    m_programNameLabel->setTextAlignment(Qt::AlignCenter);
    m_pgInfoView->addSubview(m_programNameLabel);

    addSubview(m_pgInfoView);
    // This runs last, once m_pgInfoView exists; before that, setShowType would only store the
    // type.
    setShowType(int(ShowType::Text));
}

// Stretches the programme name and the time across the text area. With the logo shown, the name
// keeps its current top. With the logo hidden, the name moves to the given share of the area's
// height: 0.2 × 300 = 60, and the time sits 10 above it, at 50.
void ProgramView::placeTexts(qreal hiddenLogoTopRatio)
{
    const qreal areaWidth = m_pgInfoView->frame().width();
    const qreal y0 = m_tvLogo->isHidden() ? hiddenLogoTopRatio * m_pgInfoView->frame().height()
                                          : m_programNameLabel->frame().top();
    m_programNameLabel->setFrame(QRectF(0, y0, areaWidth, kNameHeight));
    m_timeLabel->setFrame(QRectF(0, y0 - kTimeAboveName, areaWidth, kTimeHeight));
}

void ProgramView::setShowType(int showType)
{
    m_showType = showType;
    // Before initUI there are no parts to move. initUI then applies Text whatever was stored.
    if (!m_pgInfoView)
        return;
    // This uses bounds, the card's own coordinates, so parts are placed relative to the card.
    const QRectF area = bounds();
    switch (showType) {
    case int(ShowType::Text):
        // The poster is detached; the destructor deletes it if it is still detached then.
        m_showImageView->removeFromSuperview();
        m_pgInfoView->setFrame(area);
        addSubview(m_pgInfoView);
        placeTexts(kTextHiddenLogoTop);
        break;
    case int(ShowType::Poster):
        m_showImageView->setFrame(QRectF(area.x(), area.y(), area.width(), area.height() - kPosterStrip));
        addSubview(m_showImageView);
        // The poster alone shows, above the free strip; the text area is detached.
        m_pgInfoView->removeFromSuperview();
        break;
    case int(ShowType::PosterAndText): {
        // The poster takes the left third, and the text area the rest: on a 600-wide card, 200 and
        // 400.
        m_showImageView->setFrame(QRectF(0, 0, area.width() / 3, area.height()));
        addSubview(m_showImageView);
        const qreal posterWidth = m_showImageView->frame().width();
        m_pgInfoView->setFrame(QRectF(posterWidth, 0, area.width() - posterWidth, area.height()));
        addSubview(m_pgInfoView);
        placeTexts(kPosterTextHiddenLogoTop);
        break;
    }
    default:
        break;
    }
}
