/*
 * Follows the default sink's active port with a PulseAudio threaded main loop. Once the context is
 * ready it subscribes to sink, server and card events, and each event asks again for server info
 * and then for the default sink. Each answer goes through serverReported to the route's own
 * thread, where update stores it under the mutex and emits routeChanged only when currentOutputs
 * changes. Without PulseAudio support the connection does nothing.
 */
#include "platform/multimedia/PulseAudioRoute.h"

#include <QMetaObject>

#ifdef CORVEX_HAS_PULSE
#include <pulse/pulseaudio.h>
#endif

#ifdef CORVEX_HAS_PULSE

// The client side of the server connection. Every callback runs on the threaded main loop's
// own thread; results reach the route through PulseAudioRoute::serverReported.
struct PulseAudioRoute::Connection {
    PulseAudioRoute* route = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;

    explicit Connection(PulseAudioRoute* owner)
        : route(owner)
    {
        loop = pa_threaded_mainloop_new();
        // An early return leaves the loop unstarted; the destructor checks each pointer, so it
        // copes with a partly built connection.
        if (!loop)
            return;
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "CorVexTV route");
        if (!context)
            return;
        pa_context_set_state_callback(context, &Connection::stateChanged, this);
        // Never start a server of our own: no server simply means "cannot tell".
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        pa_threaded_mainloop_start(loop);
    }

    ~Connection()
    {
        // Stopping the loop first ends its thread, so no callback runs while the callbacks are
        // cleared and the context is released.
        if (loop)
            pa_threaded_mainloop_stop(loop);
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_set_subscribe_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop)
            pa_threaded_mainloop_free(loop);
    }

    void query()
    {
        // The operation handle is released at once; its callback still runs when the server
        // answers.
        if (auto* op = pa_context_get_server_info(context, &Connection::serverInfo, this))
            pa_operation_unref(op);
    }

    static void stateChanged(pa_context* context, void* self)
    {
        auto* connection = static_cast<Connection*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            pa_context_set_subscribe_callback(context, &Connection::changed, self);
            const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER
                                                     | PA_SUBSCRIPTION_MASK_CARD);
            if (auto* op = pa_context_subscribe(context, mask, nullptr, nullptr))
                pa_operation_unref(op);
            connection->query();
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // A failed or closed connection counts as not knowing, which sends currentOutputs back
            // to the setting.
            connection->route->serverReported(std::nullopt);
            break;
        default:
            break;
        }
    }

    static void changed(pa_context*, pa_subscription_event_type_t, uint32_t, void* self)
    {
        static_cast<Connection*>(self)->query();
    }

    static void serverInfo(pa_context* context, const pa_server_info* info, void* self)
    {
        auto* connection = static_cast<Connection*>(self);
        if (!info || !info->default_sink_name) {
            connection->route->serverReported(std::nullopt);
            return;
        }
        if (auto* op = pa_context_get_sink_info_by_name(context, info->default_sink_name, &Connection::sinkInfo, self))
            pa_operation_unref(op);
    }

    static void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self)
    {
        // The list callback runs once more with eol set after the last entry; only a real entry is
        // reported.
        if (eol != 0 || !info)
            return;
        auto* connection = static_cast<Connection*>(self);
        QString name;
        auto availability = AudioPort::Availability::Unknown;
        // A sink without an active port reports an empty name and unknown availability, passed to
        // fromSinkPort with the sink's port count.
        if (const auto* port = info->active_port) {
            name = QString::fromUtf8(port->name);
            if (port->available == PA_PORT_AVAILABLE_NO)
                availability = AudioPort::Availability::No;
            else if (port->available == PA_PORT_AVAILABLE_YES)
                availability = AudioPort::Availability::Yes;
        }
        connection->route->serverReported(AudioPort::fromSinkPort(name, availability, int(info->n_ports)));
    }
};

#else

struct PulseAudioRoute::Connection {
    explicit Connection(PulseAudioRoute*) { }
};

#endif

PulseAudioRoute::PulseAudioRoute(QObject* parent)
    : AudioRoute(parent)
    , m_connection(std::make_unique<Connection>(this))
{
}

PulseAudioRoute::~PulseAudioRoute()
{
    m_connection.reset(); // stops the server thread before the route goes
}

AudioPortList PulseAudioRoute::currentOutputs() const
{
    {
        std::lock_guard lock(m_mutex);
        // A port the server reported wins; otherwise the setting is read, outside the lock.
        if (m_known)
            return {*m_known};
    }
    return outputsFromSetting();
}

void PulseAudioRoute::serverReported(std::optional<AudioPort> port)
{
    // Queued to the route's thread, so update and routeChanged run there, not on the loop's
    // thread; the port is copied into the call.
    QMetaObject::invokeMethod(this, [this, port] { update(port); }, Qt::QueuedConnection);
}

void PulseAudioRoute::update(std::optional<AudioPort> port)
{
    // Outputs are compared, not stored ports, so a change callers cannot see emits nothing: going
    // from unknown to a port equal to the setting's answer stays silent.
    const AudioPortList before = currentOutputs();
    {
        std::lock_guard lock(m_mutex);
        m_known = port;
    }
    if (currentOutputs() != before)
        emit routeChanged();
}
