#pragma once

#include "platform/ui/AlertView.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <mutex>

class ViewController;

// Shows alerts with one or two buttons and hands the tapped button to a block: 0 the cancel
// button, 1 the second one (an alert without a cancel button numbers its button 0).
// Each alert keeps its own block, so a tap on an older alert never runs a newer alert's block.
class AlertViewCompatibility final : public QObject, public AlertViewDelegate {
    Q_OBJECT

public:
    // The alert tapped, an action that is always null, and the button's index.
    using TapBlock = std::function<void(AlertView* alert, QObject* action, int buttonIndex)>;

    [[nodiscard]] static AlertViewCompatibility& instance();

    // `controller` is not used; a null `defaultTitle` shows no second button; the block may be empty.
    AlertView* showSimpleAlertInViewController(ViewController* controller, const QString& title, const QString& message,
                                               const QString& cancelTitle, const QString& defaultTitle,
                                               TapBlock tapBlock);

    // The block of the alert shown last (the one a caller set most recently).
    [[nodiscard]] TapBlock compatibilityBlock() const { return m_lastBlock; }
    void setCompatibilityBlock(TapBlock block) { m_lastBlock = std::move(block); }

    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override;
    void alertViewDidDismiss(AlertView* alert, int index) override;

private:
    AlertViewCompatibility() = default;

    QHash<AlertView*, TapBlock> m_blocks;
    TapBlock m_lastBlock;
};
