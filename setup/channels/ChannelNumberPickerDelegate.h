#pragma once

#include "platform/ui/PickerSheet.h"

#include <QList>
#include <QStringList>

// Shapes the control-number picker: three wheels of the digits 0 to 9, rows 44 high, each digit
// centred in bold 28 on a clear background; the chosen digit of a wheel shows in blue, as
// the sheet draws no selection band.
class ChannelNumberPickerDelegate final : public PickerSheetDelegate {
public:
    static constexpr int kWheels = 3;
    static constexpr int kRowsPerWheel = 10;
    static constexpr qreal kRowHeight = 44;
    static constexpr qreal kFontSize = 28;

    // The rows of the three wheels.
    [[nodiscard]] static QList<QStringList> wheels();
    // The number of the chosen rows (hundreds, tens, ones), 0 to 999; -1 without three rows.
    [[nodiscard]] static int numberFromRows(const QList<int>& rows);

    std::optional<qreal> rowHeightForColumn(PickerSheet* sheet, int column) override;
    void configureRowLabel(PickerSheet* sheet, Label* label, int row, int column, bool selected) override;
};
