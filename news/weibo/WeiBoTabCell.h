#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

class ProgramWeiBo;
class TapGestureRecognizer;
class WeiBoImagesDelegate;

// The row of one Weibo post, built in code: author picture, name, time and source logo on the
// first line, the text (tags stripped) below, one thumbnail that opens the picture viewer, and
// the reposted post in a box. It computes its own height when filled.
class WeiBoTabCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "weiboLists";
    static constexpr auto kNoAuthor = "暂无数据";
    static constexpr auto kTencentLogo = "icon_tencentLogo.png";
    static constexpr auto kSinaLogo = "icon_sinaLogo.png";
    static constexpr auto kOtherLogo = "logo";
    static constexpr auto kThumbnailPlaceholder = "bg_pgm_default";
    static constexpr auto kRepostBackground = "bg_originalWeiboView.png";
    static constexpr qreal kThumbnailHeight = 100;

    WeiBoTabCell();

    // Fills the cell with a post and sets height(); W is the screen width.
    void reloadWeiboInfosView(const ProgramWeiBo& weibo);
    // The text without its tags: every "<...>" found in it is removed wherever it occurs.
    [[nodiscard]] static QString filterHTML(const QString& html);
    // The logo of a post's source.
    [[nodiscard]] static QString sourceLogoName(qint32 topicType);

    [[nodiscard]] quint64 row() const { return m_row; }
    void setRow(quint64 row) { m_row = row; }
    void setDelegate(WeiBoImagesDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] qreal height() const { return m_height; }
    // The thumbnail's tap.
    void showImagesView();

    [[nodiscard]] ImageView* userImageView() const { return m_userImage; }
    [[nodiscard]] Label* nameLabel() const { return m_name; }
    [[nodiscard]] Label* timeLabel() const { return m_time; }
    [[nodiscard]] ImageView* sourceLogoView() const { return m_logo; }
    [[nodiscard]] Label* textLabelView() const { return m_text; }
    [[nodiscard]] ImageView* photoImageView() const { return m_photo; }
    [[nodiscard]] View* originalView() const { return m_original; }

private:
    void showThumbnail(const QString& urls, qreal y);
    void dropThumbnail();
    qreal showOriginal(const QString& text, qreal y);
    void dropOriginal();

    ImageView* m_userImage = nullptr;
    Label* m_name = nullptr;
    Label* m_time = nullptr;
    ImageView* m_logo = nullptr;
    Label* m_text = nullptr;
    QPointer<ImageView> m_photo;
    QPointer<View> m_original;
    QPointer<Label> m_originalText;
    WeiBoImagesDelegate* m_delegate = nullptr;
    quint64 m_row = 0;
    qreal m_height = 0;
};
