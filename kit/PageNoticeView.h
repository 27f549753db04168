#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

#include <functional>

// What an empty page says in place of its content: a short message ("暂无频道", "加载失败") in
// the middle of the width, and, when the page can do something about it, one button under it
// ("重新加载"). It is as small as what it shows, so little of the page under it is covered.
class PageNoticeView final : public View {
    Q_OBJECT

public:
    static constexpr qreal kHeight = 104;

    // Without an action title there is no button.
    PageNoticeView(const QRectF& frame, const QString& message, const QString& actionTitle = QString(),
                   std::function<void()> action = {});

    [[nodiscard]] Label* messageLabel() const { return m_message; }
    // Null without an action.
    [[nodiscard]] Button* actionButton() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<Label> m_message;
    QPointer<Button> m_button;
};
