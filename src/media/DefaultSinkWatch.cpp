#include "media/DefaultSinkWatch.h"

#include <pulse/pulseaudio.h>

#include <chrono>

// The C callbacks of libpulse, handed on to the watch on its own thread.
struct DefaultSinkWatch::Callbacks {
    static void stateChanged(pa_context* context, void* self) {
        const pa_context_state_t state = pa_context_get_state(context);
        auto* watch = static_cast<DefaultSinkWatch*>(self);
        if (state == PA_CONTEXT_READY) {
            pa_context_set_subscribe_callback(context, &Callbacks::event, self);
            if (pa_operation* subscribing = pa_context_subscribe(
                    context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK), nullptr,
                    nullptr))
                pa_operation_unref(subscribing);
            watch->ask();
        } else if (!PA_CONTEXT_IS_GOOD(state)) {
            watch->lost();
        }
    }
    // A new default, a sink come or gone, or a change of one (its port among
    // volume and state): whichever, the default is asked for again.
    static void event(pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
        static_cast<DefaultSinkWatch*>(self)->ask();
    }
    // Called with the sink, then once more at the end of the list, or only
    // with an error when there is no default sink.
    static void sinkInfo(pa_context*, const pa_sink_info* info, int last, void* self) {
        auto* watch = static_cast<DefaultSinkWatch*>(self);
        if (!last && info && info->name) {
            watch->answer_ = DefaultSink{QByteArray(info->name), std::nullopt};
            if (info->active_port && info->active_port->name)
                watch->answer_->port = QByteArray(info->active_port->name);
            return;
        }
        watch->answered(last > 0 ? watch->answer_ : std::nullopt);
    }
    static void retry(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self) {
        auto* watch = static_cast<DefaultSinkWatch*>(self);
        api->time_free(event);
        watch->reconnect_ = nullptr;
        watch->connect();
    }
};

std::optional<DefaultSink> describeSink(const pa_sink_info& info) {
    if (!info.name) return std::nullopt;
    DefaultSink sink{QByteArray(info.name), std::nullopt};
    if (info.active_port && info.active_port->name) sink.port = QByteArray(info.active_port->name);
    return sink;
}

DefaultSinkWatch& DefaultSinkWatch::shared() {
    static DefaultSinkWatch watch;
    return watch;
}

DefaultSinkWatch::DefaultSinkWatch() : loop_(pa_threaded_mainloop_new()) {
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
        publish({});
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    connect();
    pa_threaded_mainloop_unlock(loop_);
}

DefaultSinkWatch::~DefaultSinkWatch() {
    if (!loop_) return;
    pa_threaded_mainloop_stop(loop_);
    if (reconnect_) pa_threaded_mainloop_get_api(loop_)->time_free(reconnect_);
    dropContext();
    pa_threaded_mainloop_free(loop_);
}

std::optional<DefaultSink> DefaultSinkWatch::current() {
    std::unique_lock lock(stateLock_);
    firstAnswer_.wait_for(lock, std::chrono::duration<double>(firstAnswerSeconds), [this] { return known_; });
    return sink_;
}

int DefaultSinkWatch::subscribe(std::function<void()> changed) {
    const std::lock_guard lock(subscribersLock_);
    subscribers_.emplace(nextID_, std::move(changed));
    return nextID_++;
}

void DefaultSinkWatch::unsubscribe(int id) {
    const std::lock_guard lock(subscribersLock_);
    subscribers_.erase(id);
}

void DefaultSinkWatch::connect() {
    dropContext();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "TalvikOrvane sound output");
    if (!context_) return lost();
    pa_context_set_state_callback(context_, &Callbacks::stateChanged, this);
    // Never spawn a server: none answering simply means no output.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) lost();
}

void DefaultSinkWatch::dropContext() {
    if (!context_) return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    asking_ = askAgain_ = false;
}

void DefaultSinkWatch::ask() {
    // A burst of events asks once more after the answer in hand, not once per event.
    if (asking_) {
        askAgain_ = true;
        return;
    }
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) return;
    answer_.reset();
    pa_operation* asked = pa_context_get_sink_info_by_name(context_, "@DEFAULT_SINK@", &Callbacks::sinkInfo, this);
    if (!asked) return lost();
    pa_operation_unref(asked);
    asking_ = true;
}

void DefaultSinkWatch::answered(const std::optional<DefaultSink>& sink) {
    asking_ = false;
    publish(sink);
    if (askAgain_) {
        askAgain_ = false;
        ask();
    }
}

void DefaultSinkWatch::lost() {
    asking_ = askAgain_ = false;
    publish({});
    if (reconnect_) return;
    // The context cannot be dropped inside its own callback: the next attempt does it.
    timeval when;
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(reconnectSeconds * PA_USEC_PER_SEC));
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    reconnect_ = api->time_new(api, &when, &Callbacks::retry, this);
}

void DefaultSinkWatch::publish(const std::optional<DefaultSink>& sink) {
    bool changed = false;
    {
        const std::lock_guard lock(stateLock_);
        changed = known_ && sink != sink_;
        known_ = true;
        sink_ = sink;
    }
    firstAnswer_.notify_all();
    if (!changed) return;
    const std::lock_guard lock(subscribersLock_);
    for (const auto& [id, notify] : subscribers_) notify();
}
