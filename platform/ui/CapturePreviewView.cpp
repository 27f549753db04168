#include "platform/ui/CapturePreviewView.h"

#include <QPixmap>

#include "platform/ui/CaptureSession.h"

CapturePreviewView::CapturePreviewView(CaptureSession* session)
    : ImageView(QRectF())
    , m_session(session)
{
    setContentMode(ContentMode::ScaleAspectFill);
    setClipsToBounds(true);
    if (session)
        connect(session, &CaptureSession::frameArrived, this, [this](const QImage& frame) { setImage(QPixmap::fromImage(frame)); });
}
