/*
 * A grid cell whose single white, centred styled label fills the cell and shows the text of a
 * bundled RTF resource. The constructor builds the label and passes it through setContentLabel,
 * which loads the text. layoutSubviews keeps the label sized to the cell.
 */
#include "panels/home/RCAddDeviceCollectionViewCell.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/RtfReader.h"
#include "platform/ui/StyledTextLabel.h"

RCAddDeviceCollectionViewCell::RCAddDeviceCollectionViewCell(const QRectF& frame) : CollectionViewCell(frame)
{
    setReuseIdentifier(QString::fromLatin1(kReuseIdentifier));
    auto* label = new StyledTextLabel();
    label->setName(QStringLiteral("contentLabel"));
    label->setTextColor(Qt::white);
    label->setTextAlignment(Qt::AlignHCenter);
    contentView()->addSubview(label);
    setContentLabel(label);
}

void RCAddDeviceCollectionViewCell::setContentLabel(StyledTextLabel* label)
{
    m_contentLabel = label;
    if (!label)
        return;
    // The resource is looked up with the "rtf" extension. When reading fails, the optional is
    // empty and the label keeps whatever text it had.
    const QString path = AppInfo::instance().pathForResource(QString::fromLatin1(kContentResource), QStringLiteral("rtf"));
    if (const auto text = RtfReader::readFile(path))
        label->setStyledText(*text);
}

void RCAddDeviceCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    // The frame is set again on every layout, so the label follows any change in the cell's size.
    if (m_contentLabel)
        m_contentLabel->setFrame(bounds());
}
