#include "kit/AlertViewCompatibility.h"

AlertViewCompatibility& AlertViewCompatibility::instance()
{
    static std::mutex lock;
    static AlertViewCompatibility* helper = nullptr;
    std::lock_guard guard(lock);
    if (!helper)
        helper = new AlertViewCompatibility(); // kept for the process
    return *helper;
}

AlertView* AlertViewCompatibility::showSimpleAlertInViewController(ViewController*, const QString& title,
                                                                   const QString& message, const QString& cancelTitle,
                                                                   const QString& defaultTitle, TapBlock tapBlock)
{
    m_lastBlock = tapBlock;
    QStringList others;
    if (!defaultTitle.isNull())
        others << defaultTitle;
    auto* alert = new AlertView(title, message, this, cancelTitle, others);
    if (tapBlock) {
        m_blocks.insert(alert, std::move(tapBlock));
        // An alert can go without a dismissal (nowhere to show it, its window closed): its block
        // goes with it, or this app-lived helper would keep it (and what it holds) for good and
        // hand it to a later alert made at the same address.
        connect(alert, &QObject::destroyed, this, [this, alert] { m_blocks.remove(alert); });
    }
    alert->show();
    return alert;
}

void AlertViewCompatibility::alertViewClickedButtonAtIndex(AlertView* alert, int index)
{
    // A copy: the block may show a new alert and so replace what is stored while it runs.
    const TapBlock block = m_blocks.value(alert);
    if (block)
        block(alert, nullptr, index);
}

void AlertViewCompatibility::alertViewDidDismiss(AlertView* alert, int)
{
    m_blocks.remove(alert);
}
