/*
 * Asks the PulseAudio server whether a sink exists and turns its asynchronous replies into a
 * blocking answer. One process-wide connection is shared by all callers; its mutex lets one
 * question through at a time. The library's own thread runs the callbacks, which store a result
 * and signal, while the asking thread sleeps on the mainloop until then.
 */
#include "media/PulseServer.h"

#include <pulse/pulseaudio.h>

#include <mutex>

namespace {

// One connection for the run, made on first use and again after the server went away.
class PulseConnection {
  public:
    ~PulseConnection() { disconnect(); }

    // None means the question went unanswered, false that the server answered without such a sink.
    // An unknown name is reported to the callback without info, so the sink stays empty while the
    // connection remains ready.
    std::optional<bool> hasSink(const QByteArray& name) {
        Query query;
        if (!ask(query, [&](pa_context* context) {
                return pa_context_get_sink_info_by_name(context, name.constData(), &PulseConnection::sinkInfo, &query);
            }))
            return std::nullopt;
        return query.sink.has_value();
    }

  private:
    // Lives on the asking thread's stack while the callback writes to it, so ask has to wait for
    // the operation to end before returning.
    struct Query {
        pa_threaded_mainloop* loop = nullptr;
        std::optional<QByteArray> sink;
    };

    // Starts one operation and waits for its end; false when no server answered.
    template <typename Start>
    bool ask(Query& query, Start start) {
        const std::lock_guard guard(mutex_);
        if (!connected() && !connect()) return false;
        query.loop = loop_;
        pa_threaded_mainloop_lock(loop_);
        pa_operation* operation = start(context_);
        if (operation) {
            // The wait can wake for a state change as well as for the reply, so both conditions
            // are tested again each time. Without the context test, a server that dies in the
            // middle of a question could leave the caller waiting.
            while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING &&
                   PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
                pa_threaded_mainloop_wait(loop_);
            pa_operation_unref(operation);
        }
        // Read while the lock is still held, because the mainloop thread may change the state as
        // soon as it is released.
        const bool answered = operation && pa_context_get_state(context_) == PA_CONTEXT_READY;
        pa_threaded_mainloop_unlock(loop_);
        return answered;
    }

    // Called once per matching sink, then once more with end-of-list (or an error).
    static void sinkInfo(pa_context*, const pa_sink_info* info, int, void* userdata) {
        auto* query = static_cast<Query*>(userdata);
        // The info belongs to the library and is valid only during the callback, so the name is
        // copied.
        if (info && info->name) query->sink = QByteArray(info->name);
        pa_threaded_mainloop_signal(query->loop, 0);
    }
    static void stateChanged(pa_context*, void* userdata) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
    }

    bool connected() const { return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY; }

    bool connect() {
        // Clears what a lost connection or a half-finished earlier attempt left behind; the early
        // returns below rely on this and free nothing themselves.
        disconnect();
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return false;
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "TalvikOrvane sound route");
        if (!context_) return false;
        // Waiting ends only on a signal, so the callback must be in place before the connection
        // starts to change state.
        pa_context_set_state_callback(context_, &PulseConnection::stateChanged, loop_);
        // Never spawn a server: no answer simply means no route.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        if (pa_threaded_mainloop_start(loop_) < 0) return false;
        pa_threaded_mainloop_lock(loop_);
        pa_context_state_t state;
        while ((state = pa_context_get_state(context_)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
            pa_threaded_mainloop_wait(loop_);
        pa_threaded_mainloop_unlock(loop_);
        return state == PA_CONTEXT_READY;
    }

    void disconnect() {
        // Stopping joins the mainloop thread, so the context can then be taken down without the
        // lock. It must be called with the lock released, and the loop freed last because the
        // context uses its API.
        if (loop_) pa_threaded_mainloop_stop(loop_);
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        if (loop_) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
    }

    std::mutex mutex_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

PulseConnection& connection() {
    static PulseConnection shared;
    return shared;
}

}  // namespace

std::optional<bool> pulseHasSink(const QByteArray& name) {
    return connection().hasSink(name);
}
