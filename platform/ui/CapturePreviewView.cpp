/*
 * Connects the session's frameArrived signal to setImage, so each frame replaces the shown pixmap;
 * a null session leaves the view empty.
 */
#include "platform/ui/CapturePreviewView.h"

#include "platform/ui/CaptureSession.h"

#include <QPixmap>

CapturePreviewView::CapturePreviewView(CaptureSession* session)
    : ImageView(QRectF())
    , m_session(session)
{
    setContentMode(ContentMode::ScaleAspectFill);
    setClipsToBounds(true);
    if (session)
        connect(session, &CaptureSession::frameArrived, this, [this](const QImage& frame) { setImage(QPixmap::fromImage(frame)); });
}
