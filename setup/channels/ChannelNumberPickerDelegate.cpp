/*
 * Supplies the three digit wheels of the control-number picker and turns the chosen rows back into
 * a number. wheels() and numberFromRows() are static, so the picker's owner can build the sheet
 * and read its result, while the two overrides style each row as the sheet draws it.
 */
#include "setup/channels/ChannelNumberPickerDelegate.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

const QColor kDigitColor(Qt::black);
const QColor kChosenDigitColor(0, 122, 255);

} // namespace

QList<QStringList> ChannelNumberPickerDelegate::wheels()
{
    QStringList digits;
    for (int r = 0; r < kRowsPerWheel; ++r)
        digits << QString::number(r % 10);
    return QList<QStringList>(kWheels, digits);
}

int ChannelNumberPickerDelegate::numberFromRows(const QList<int>& rows)
{
    if (rows.size() != kWheels)
        return -1;
    int number = 0;
    for (const int row : rows) {
        if (row < 0 || row >= kRowsPerWheel)
            return -1;
        // The rows read as hundreds, tens and ones: rows {1, 0, 7} give ((0*10+1)*10+0)*10+7 =
        // 107.
        number = number * 10 + row % 10;
    }
    return number;
}

std::optional<qreal> ChannelNumberPickerDelegate::rowHeightForColumn(PickerSheet*, int)
{
    return kRowHeight;
}

void ChannelNumberPickerDelegate::configureRowLabel(PickerSheet*, Label* label, int row, int, bool selected)
{
    label->setText(QString::number(row % 10));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(boldSystemFont(kFontSize));
    label->setTextColor(selected ? kChosenDigitColor : kDigitColor);
}
