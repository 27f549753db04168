/*
 * Shows a centred text and a cancel button in place of the real login screen. The cancel button
 * reports a cancelled login to the delegate, if one is set.
 */
#include "account/LoginPlaceholderViewController.h"

#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kButtonWidth = 120;
constexpr qreal kButtonHeight = 44;
constexpr qreal kButtonTop = 80;

} // namespace

LoginPlaceholderViewController::LoginPlaceholderViewController(QObject* parent)
    : ViewController(parent)
{
}

void LoginPlaceholderViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    View* root = view();
    root->setBackgroundColor(Qt::white);
    auto* label = new Label(root->bounds());
    label->setName(QStringLiteral("placeholderLabel"));
    label->setText(localizedString(QStringLiteral("登录暂不可用")));
    label->setTextColor(Qt::darkGray);
    label->setTextAlignment(Qt::AlignCenter);
    root->addSubview(label);

    // The button is 120 wide, centred horizontally and 80 from the top. For example, on a 320-wide
    // view its left edge is at 100.
    m_cancel = new Button(QRectF((root->bounds().width() - kButtonWidth) / 2, kButtonTop, kButtonWidth, kButtonHeight));
    m_cancel->setName(QStringLiteral("cancelButton"));
    m_cancel->setTitle(localizedString(QStringLiteral("取消")));
    m_cancel->setTitleColor(QColor(0x1E, 0x90, 0xFF));
    // With no delegate set, tapping cancel has no effect.
    m_cancel->addTarget(ControlEvent::TouchUpInside, [this](Control*) {
        if (m_delegate)
            m_delegate->loginDidCancel();
    });
    root->addSubview(m_cancel);
}
