/*
 * Posts one capture per start to the main loop: the stored text as a read code, or the stored
 * picture as a frame. A counter bumped by every start and stop lets a queued post see that it was
 * overtaken.
 */
#include "platform/ui/PictureCaptureInput.h"

#include "platform/core/Scheduler.h"

#include <QPointer>

PictureCaptureInput::PictureCaptureInput(Content content, QImage picture, QString text, QObject* parent)
    : CaptureInput(parent)
    , m_content(content)
    , m_picture(std::move(picture))
    , m_text(std::move(text))
{
}

void PictureCaptureInput::start()
{
    if (m_running)
        return;
    m_running = true;
    const quint64 generation = ++m_generation;
    QPointer<PictureCaptureInput> self(this);
    Scheduler::instance().runOnMain([self, generation] {
        // Drops the post after a stop, even when a later start has set m_running again, because
        // each of them changed the counter.
        if (!self || !self->m_running || self->m_generation != generation)
            return;
        if (self->m_content == Content::Text)
            emit self->codeRead(self->m_text);
        else
            emit self->frameCaptured(self->m_picture);
    });
}

void PictureCaptureInput::stop()
{
    m_running = false;
    ++m_generation;
}
