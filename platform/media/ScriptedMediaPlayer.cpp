/*
 * Records each request in public lists and counters, and changes item, rate and status only as a
 * player would; the test then drives answers, status, end and frames through answerLoad,
 * reportStatus, reachEnd and showFrame.
 */
#include "platform/media/ScriptedMediaPlayer.h"

void ScriptedMediaPlayer::loadAsset(const QUrl& url, LoadCompletion done)
{
    loads.append(url);
    m_loading = url;
    // A new load replaces a completion still pending without counting it as cancelled.
    m_pending = std::move(done);
}

void ScriptedMediaPlayer::cancelLoading()
{
    if (m_pending)
        ++cancels;
    m_pending = nullptr;
}

bool ScriptedMediaPlayer::answerLoad(bool loaded, bool playable, const QString& error)
{
    if (!m_pending)
        return false;
    // Cleared before the call, so a completion that starts another load leaves that new load
    // pending.
    const LoadCompletion done = std::exchange(m_pending, nullptr);
    done(AssetKeys{m_loading, loaded, playable, error});
    return true;
}

void ScriptedMediaPlayer::replaceCurrentItem(const QUrl& url)
{
    replacedItems.append(url);
    m_item = url;
    m_status = ItemStatus::Unknown;
    if (url.isEmpty() && m_rate != 0) {
        m_rate = 0;
        emit rateChanged(m_rate);
    }
    emit currentItemChanged(url);
}

void ScriptedMediaPlayer::play()
{
    ++plays;
    // With no item, or already at rate 1, play is counted but emits nothing.
    if (m_item.isEmpty() || m_rate == 1.0)
        return;
    m_rate = 1.0;
    emit rateChanged(m_rate);
}

void ScriptedMediaPlayer::pause()
{
    ++pauses;
    if (m_rate == 0)
        return;
    m_rate = 0;
    emit rateChanged(m_rate);
}

void ScriptedMediaPlayer::reportStatus(ItemStatus status, const QString& error)
{
    m_status = status;
    emit itemStatusChanged(status, error);
}

void ScriptedMediaPlayer::reachEnd()
{
    m_rate = 0;
    emit rateChanged(m_rate);
    emit didPlayToEnd();
}

void ScriptedMediaPlayer::showFrame(const QImage& frame)
{
    m_frame = frame;
    emit frameChanged();
}
