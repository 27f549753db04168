#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

class WeekDayDelegate {
public:
    virtual ~WeekDayDelegate() = default;
    virtual void chooseOneWeekDayWithIndex(int /*index*/) {}
};

// One day of the schedule's week strip: the day's name, blue when chosen, grey otherwise. A tap
// turns it blue at once and tells the delegate its index.
class WeekDayView final : public View {
    Q_OBJECT

public:
    explicit WeekDayView(const QRectF& frame = QRectF());

    [[nodiscard]] Label* week() const { return m_week; }
    [[nodiscard]] int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    void setDelegate(WeekDayDelegate* delegate) { m_delegate = delegate; }

    void clickWeekDay();
    void setSelectView();
    void setNormalView();

    void layoutSubviews() override;

private:
    QPointer<Label> m_week;
    int m_index = 0;
    WeekDayDelegate* m_delegate = nullptr;
};
