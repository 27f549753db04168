/*
 * Sends the input's frames down two paths. The main thread emits each frame for the preview, then
 * posts a QR read to the output's serial queue, with at most one read pending at a time. A code
 * that arrives as text skips the picture search but is handed over on the same queue. The Output
 * block is held by shared_ptr so queued tasks can still use it after the session is gone. The
 * destructor clears running and the handler, so such tasks then drop their result.
 */
#include "platform/ui/CaptureSession.h"

#include "platform/core/Scheduler.h"
#include "platform/core/SerialQueue.h"
#include "platform/image/QRCode.h"
#include "platform/ui/CaptureInput.h"

#include <QPointer>

#include <atomic>
#include <mutex>

// Shared with the queue's tasks, which may outlive the session.
struct CaptureSession::Output {
    std::mutex mutex;
    CodesHandler handler;
    std::shared_ptr<SerialQueue> queue;
    std::atomic<bool> running{false};
    std::atomic<bool> searching{false};

    // The handler is copied under the lock and called after it is released, so it runs unlocked
    // and a concurrent reset cannot take it away mid-call. running is checked again because the
    // session may have stopped while the read ran.
    void hand(const QList<MachineReadableCode>& codes)
    {
        CodesHandler current;
        {
            std::lock_guard lock(mutex);
            current = handler;
        }
        if (running && current && !codes.isEmpty())
            current(codes);
    }
};

CaptureSession::CaptureSession(QObject* parent)
    : QObject(parent)
    , m_output(std::make_shared<Output>())
{
}

CaptureSession::~CaptureSession()
{
    // Clearing running first makes any task already queued skip its handler even before the lock
    // below is taken.
    m_output->running = false;
    std::lock_guard lock(m_output->mutex);
    m_output->handler = nullptr;
}

void CaptureSession::setInput(std::unique_ptr<CaptureInput> input)
{
    // The old input is stopped, then deleted by the move below, which also ends its connections.
    if (m_input)
        m_input->stop();
    m_input = std::move(input);
    if (!m_input)
        return;
    connect(m_input.get(), &CaptureInput::frameCaptured, this, [this](const QImage& frame) {
        emit frameArrived(frame);
        search(frame);
    });
    connect(m_input.get(), &CaptureInput::codeRead, this, [this](const QString& text) { deliver(text); });
}

void CaptureSession::setCodesOutput(CodesHandler handler, std::shared_ptr<SerialQueue> queue)
{
    std::lock_guard lock(m_output->mutex);
    m_output->handler = std::move(handler);
    m_output->queue = std::move(queue);
}

void CaptureSession::startRunning()
{
    if (!m_input)
        return;
    m_output->running = true;
    m_input->start();
}

void CaptureSession::stopRunning()
{
    m_output->running = false;
    // On the main thread the input can be stopped directly.
    if (Scheduler::isMainThread()) {
        if (m_input)
            m_input->stop();
        return;
    }
    // From the output's queue: nothing more is handed over from now on, and the input, which
    // lives on the main thread, stops there.
    QPointer<CaptureSession> self(this);
    Scheduler::instance().runOnMain([self] {
        // Checking running again keeps a startRunning that came in between from being undone by
        // this late stop; self is null if the session was deleted first.
        if (self && self->m_input && !self->m_output->running)
            self->m_input->stop();
    });
}

bool CaptureSession::isRunning() const
{
    return m_output->running && m_input && m_input->isRunning();
}

void CaptureSession::search(const QImage& frame)
{
    std::shared_ptr<SerialQueue> queue;
    {
        std::lock_guard lock(m_output->mutex);
        queue = m_output->queue;
    }
    // exchange(true) claims the single search slot; if a read is already pending it returns true,
    // and this frame is only previewed. For example, at 30 frames a second with a 100 ms read,
    // about two of every three frames go unsearched.
    if (!queue || !m_output->running || m_output->searching.exchange(true))
        return;
    std::shared_ptr<Output> output = m_output;
    queue->async([output, frame] {
        const std::optional<QString> text = QRCode::read(frame);
        // The slot is released before the hand-over, so the next frame may be queued while the
        // handler runs.
        output->searching = false;
        if (text)
            output->hand({MachineReadableCode{MachineReadableCode::Kind::QRCode, *text}});
    });
}

void CaptureSession::deliver(const QString& text)
{
    std::shared_ptr<SerialQueue> queue;
    {
        std::lock_guard lock(m_output->mutex);
        queue = m_output->queue;
    }
    // Unlike search, this path has no one-at-a-time guard: every text read while running is
    // queued.
    if (!queue || !m_output->running)
        return;
    std::shared_ptr<Output> output = m_output;
    queue->async([output, text] { output->hand({MachineReadableCode{MachineReadableCode::Kind::QRCode, text}}); });
}
