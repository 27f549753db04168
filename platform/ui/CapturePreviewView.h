#pragma once

#include "platform/ui/ImageView.h"

#include <QPointer>

class CaptureSession;

// The camera's picture of a capture session, filling the view (aspect fill) as it arrives.
class CapturePreviewView final : public ImageView {
    Q_OBJECT

public:
    explicit CapturePreviewView(CaptureSession* session);

    [[nodiscard]] CaptureSession* session() const { return m_session; }

private:
    QPointer<CaptureSession> m_session;
};
