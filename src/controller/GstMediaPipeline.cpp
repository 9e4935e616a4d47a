#include "controller/GstMediaPipeline.h"

#include "controller/GstFrames.h"
#include "controller/SerialWorker.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// playbin's flags: picture, and sound when asked for. No subtitles, no
// software volume of playbin's own (the sound branch has its volume element).
constexpr guint videoFlag = 0x1, audioFlag = 0x2;
// How long the worker waits for a pipeline to show its first picture.
constexpr GstClockTime prerollLimit = 10 * GST_SECOND;

// Teardown of every pipeline, in order, off the GUI thread and off the
// pipelines' own workers, so that a slow device holds up nothing new. Lives
// as long as the process.
SerialWorker& reaper() {
    static auto* worker = new SerialWorker;
    return *worker;
}

void ensureGstreamer() {
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
    if (!ready) qWarning("GStreamer could not start");
}

GstElement* ref(GstElement* element) {
    return element ? GST_ELEMENT(gst_object_ref(element)) : nullptr;
}

void unref(GstElement*& element) {
    if (element) gst_object_unref(std::exchange(element, nullptr));
}

}  // namespace

// What a build is asked for, as the GUI thread had it when it posted the build.
struct GstMediaPipeline::Request {
    quint64 generation;
    QUrl url;
    bool sound;
    QByteArray device;
    double start;
    bool playing;
};

// One built pipeline as its callbacks see it. The callbacks run on streaming
// threads and may outlive the object, so they reach it only through Shared.
struct Build {
    std::weak_ptr<GstMediaPipeline::Shared> shared;
    quint64 generation = 0;
    QUrl url;
    GstElement* soundBranch = nullptr;  // owned by the pipeline
    std::atomic<bool> prerolling{true};
    std::atomic<bool> soundFailed{false};
    std::atomic<bool> ready{false};  // its pictures may be shown
};

struct GstMediaPipeline::Shared {
    std::mutex mutex;
    GstMediaPipeline* owner = nullptr;  // cleared when the object goes
    quint64 generation = 0;             // the newest request; work of older ones is dropped
    bool muted = false;
    float volume = 1.0f;
    // The running pipeline's parts, published by the worker with a reference each.
    quint64 published = 0;
    GstElement* pipeline = nullptr;
    GstElement* videoSink = nullptr;
    GstElement* volumeElement = nullptr;
    GstElement* soundSink = nullptr;
    // The newest picture not yet taken by the GUI thread.
    QVideoFrame latest;
    bool framePosted = false;
    AudioSinkMaker makeAudioSink;

    // The worker's own: the pipeline it runs and the build it was made for.
    GstElement* current = nullptr;
    quint64 currentGeneration = 0;

    template <typename F>
    void toOwner(F&& call) {
        std::lock_guard lock(mutex);
        if (!owner) return;
        GstMediaPipeline* target = owner;
        QMetaObject::invokeMethod(
            target, [target, call = std::forward<F>(call)] { call(*target); }, Qt::QueuedConnection);
    }

    // Reports to the object on its thread; each checks the generation there.
    void failed(quint64 generation, const QString& text) {
        toOwner([generation, text](GstMediaPipeline& owner) { owner.onFailed(generation, text); });
    }
    void ended(quint64 generation) {
        toOwner([generation](GstMediaPipeline& owner) { owner.onEnded(generation); });
    }
    void settled(quint64 generation) {
        toOwner([generation](GstMediaPipeline& owner) { owner.onSettled(generation); });
    }
    void loaded(quint64 generation) {
        toOwner([generation](GstMediaPipeline& owner) { owner.onLoaded(generation); });
    }
    // Under `mutex`: the newest picture waits in `latest`; one call takes it.
    void postFrame(quint64 generation) {
        if (framePosted || !owner) return;
        framePosted = true;
        GstMediaPipeline* target = owner;
        QMetaObject::invokeMethod(
            target, [target, generation] { target->takeFrame(generation); }, Qt::QueuedConnection);
    }

    void unpublish() {
        std::lock_guard lock(mutex);
        published = 0;
        unref(pipeline);
        unref(videoSink);
        unref(volumeElement);
        unref(soundSink);
    }

    // Worker: hands the running pipeline to the reaper.
    void reap() {
        unpublish();
        if (!current) return;
        GstElement* old = std::exchange(current, nullptr);
        currentGeneration = 0;
        reaper().post([old] {
            gst_element_set_state(old, GST_STATE_NULL);
            gst_object_unref(old);
        });
    }
};

namespace {

using Shared = GstMediaPipeline::Shared;

void deliver(Build& build, GstSample* sample) {
    if (!sample) return;
    if (!build.ready) {
        gst_sample_unref(sample);
        return;
    }
    QVideoFrame frame = videoFrameFrom(sample);
    gst_sample_unref(sample);
    const std::shared_ptr<Shared> shared = build.shared.lock();
    if (!shared || !frame.isValid()) return;
    std::lock_guard lock(shared->mutex);
    if (shared->generation != build.generation) return;
    shared->latest = std::move(frame);
    shared->postFrame(build.generation);
}

GstFlowReturn onPreroll(GstAppSink* sink, gpointer data) {
    deliver(**static_cast<std::shared_ptr<Build>*>(data), gst_app_sink_pull_preroll(sink));
    return GST_FLOW_OK;
}

GstFlowReturn onSample(GstAppSink* sink, gpointer data) {
    deliver(**static_cast<std::shared_ptr<Build>*>(data), gst_app_sink_pull_sample(sink));
    return GST_FLOW_OK;
}

void forgetBuild(gpointer data) {
    delete static_cast<std::shared_ptr<Build>*>(data);
}

GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data) {
    Build& build = **static_cast<std::shared_ptr<Build>*>(data);
    const std::shared_ptr<Shared> shared = build.shared.lock();
    if (!shared) return GST_BUS_DROP;
    const quint64 generation = build.generation;
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR: {
            // A sound sink that cannot start while the first picture is awaited:
            // the worker builds the picture alone, as a player without a sound device would.
            if (build.prerolling && build.soundBranch &&
                gst_object_has_as_ancestor(GST_MESSAGE_SRC(message), GST_OBJECT(build.soundBranch))) {
                build.soundFailed = true;
                break;
            }
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            const QString text = playbackErrorText(error, build.url);
            if (error) g_error_free(error);
            shared->failed(generation, text);
            break;
        }
        case GST_MESSAGE_EOS:
            shared->ended(generation);
            break;
        case GST_MESSAGE_ASYNC_DONE:
            if (build.ready) shared->settled(generation);
            break;
        default:
            break;
    }
    return GST_BUS_DROP;
}

GstElement* soundBranch(GstElement* sink, bool muted, float volume, GstElement** volumeElement) {
    GstElement* bin = gst_bin_new("sound");
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* level = gst_element_factory_make("volume", nullptr);
    g_object_set(level, "mute", gboolean(muted), "volume", double(volume), nullptr);
    gst_bin_add_many(GST_BIN(bin), convert, resample, level, sink, nullptr);
    gst_element_link_many(convert, resample, level, sink, nullptr);
    GstPad* pad = gst_element_get_static_pad(convert, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    *volumeElement = level;
    return bin;
}

struct Assembled {
    GstElement* pipeline = nullptr;
    GstElement* videoSink = nullptr;
    GstElement* volume = nullptr;
    GstElement* soundSink = nullptr;
    std::shared_ptr<Build> build;
};

Assembled assemble(const std::shared_ptr<Shared>& shared, const GstMediaPipeline::Request& request, bool sound) {
    Assembled made;
    made.build = std::make_shared<Build>();
    made.build->shared = shared;
    made.build->generation = request.generation;
    made.build->url = request.url;

    made.pipeline = gst_element_factory_make("playbin", nullptr);
    made.videoSink = gst_element_factory_make("appsink", nullptr);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=I420");
    g_object_set(made.videoSink, "caps", caps, "sync", TRUE, "qos", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = onPreroll;
    callbacks.new_sample = onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(made.videoSink), &callbacks, new std::shared_ptr<Build>(made.build),
                               forgetBuild);

    const QByteArray uri = request.url.toString(QUrl::FullyEncoded).toUtf8();
    g_object_set(made.pipeline, "uri", uri.constData(), "video-sink", made.videoSink, "flags",
                 sound ? videoFlag | audioFlag : videoFlag, nullptr);
    if (sound) {
        made.soundSink = shared->makeAudioSink(request.device);
        bool muted;
        float volume;
        {
            std::lock_guard lock(shared->mutex);
            muted = shared->muted;
            volume = shared->volume;
        }
        made.build->soundBranch = soundBranch(made.soundSink, muted, volume, &made.volume);
        g_object_set(made.pipeline, "audio-sink", made.build->soundBranch, nullptr);
    }
    // The system clock, whatever the sinks offer: the sound sink's clock would
    // only start once the sound server has filled its buffer.
    GstClock* clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(made.pipeline), clock);
    gst_object_unref(clock);

    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(made.pipeline));
    gst_bus_set_sync_handler(bus, onMessage, new std::shared_ptr<Build>(made.build), forgetBuild);
    gst_object_unref(bus);
    return made;
}

// Worker: waits until the pipeline holds its first picture; false when it cannot.
bool settle(GstElement* pipeline) {
    return gst_element_get_state(pipeline, nullptr, nullptr, prerollLimit) != GST_STATE_CHANGE_FAILURE;
}

bool preroll(GstElement* pipeline) {
    return gst_element_set_state(pipeline, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE && settle(pipeline);
}

void discard(Assembled& made) {
    gst_element_set_state(made.pipeline, GST_STATE_NULL);
    gst_object_unref(made.pipeline);
    made = Assembled{};
}

// Worker: builds the pipeline of `request` and takes it to its first picture
// at the requested start, playing when asked.
void build(const std::shared_ptr<Shared>& shared, const GstMediaPipeline::Request& request) {
    shared->reap();
    {
        std::lock_guard lock(shared->mutex);
        if (shared->generation != request.generation) return;
    }
    Assembled made = assemble(shared, request, request.sound);
    bool prerolled = preroll(made.pipeline);
    if (!prerolled && request.sound && made.build->soundFailed) {
        discard(made);
        made = assemble(shared, request, false);
        prerolled = preroll(made.pipeline);
    }
    if (prerolled && request.start > 0) {
        gst_element_seek_simple(made.pipeline, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                gint64(request.start * GST_SECOND));
        settle(made.pipeline);
    }
    made.build->prerolling = false;
    shared->current = made.pipeline;
    shared->currentGeneration = request.generation;
    bool superseded;
    {
        std::lock_guard lock(shared->mutex);
        superseded = shared->generation != request.generation;
    }
    if (superseded) {
        shared->reap();
        return;
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->published = request.generation;
        shared->pipeline = ref(made.pipeline);
        shared->videoSink = ref(made.videoSink);
        shared->soundSink = ref(made.soundSink);
        shared->volumeElement = ref(made.volume);
        // Levels changed since the build was posted.
        if (made.volume)
            g_object_set(made.volume, "mute", gboolean(shared->muted), "volume", double(shared->volume), nullptr);
    }
    made.build->ready = true;
    if (!prerolled) return;
    // The first picture came while the pipeline was still finding its start.
    GstSample* first = nullptr;
    g_object_get(made.videoSink, "last-sample", &first, nullptr);
    deliver(*made.build, first);
    shared->loaded(request.generation);
    if (request.playing) gst_element_set_state(made.pipeline, GST_STATE_PLAYING);
}

}  // namespace

GstElement* GstMediaPipeline::pulseSink(const QByteArray& device) {
    GstElement* sink = gst_element_factory_make("pulsesink", nullptr);
    if (!sink) return gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "provide-clock", FALSE, "client-name", "TalvikOrvane", nullptr);
    if (!device.isEmpty()) g_object_set(sink, "device", device.constData(), nullptr);
    return sink;
}

GstMediaPipeline::GstMediaPipeline(QObject* parent) : GstMediaPipeline(&GstMediaPipeline::pulseSink, parent) {}

GstMediaPipeline::GstMediaPipeline(AudioSinkMaker makeAudioSink, QObject* parent)
    : MediaPipeline(parent), shared_(std::make_shared<Shared>()), worker_(std::make_unique<SerialWorker>()) {
    ensureGstreamer();
    shared_->owner = this;
    shared_->makeAudioSink = std::move(makeAudioSink);
}

GstMediaPipeline::~GstMediaPipeline() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->owner = nullptr;
        ++shared_->generation;
    }
    worker_->post([shared = shared_] { shared->reap(); });
    worker_.reset();
}

void GstMediaPipeline::setSource(const QUrl& url, bool sound) {
    url_ = url;
    sound_ = sound;
    playing_ = false;
    loaded_ = false;
    scheduleBuild(0);
}

void GstMediaPipeline::scheduleBuild(double start) {
    {
        std::lock_guard lock(shared_->mutex);
        generation_ = ++shared_->generation;
        shared_->latest = QVideoFrame();
    }
    start_ = start;
    if (buildPending_) return;
    buildPending_ = true;
    // Posted once the caller's turn is over, so that the position, the state
    // and the device it sets right after the source go into the one build.
    QMetaObject::invokeMethod(this, &GstMediaPipeline::postBuild, Qt::QueuedConnection);
}

void GstMediaPipeline::postBuild() {
    if (!buildPending_) return;
    buildPending_ = false;
    if (url_.isEmpty()) return;
    builtDevice_ = device_;
    const Request request{generation_, url_, sound_, device_, start_, playing_};
    worker_->post([shared = shared_, request] { build(shared, request); });
}

void GstMediaPipeline::postState() {
    if (buildPending_ || url_.isEmpty()) return;
    worker_->post([shared = shared_, generation = generation_, playing = playing_] {
        if (shared->currentGeneration != generation || !shared->current) return;
        gst_element_set_state(shared->current, playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
    });
}

void GstMediaPipeline::play() {
    playing_ = true;
    postState();
}

void GstMediaPipeline::pause() {
    playing_ = false;
    postState();
}

void GstMediaPipeline::stop() {
    {
        std::lock_guard lock(shared_->mutex);
        generation_ = ++shared_->generation;
        shared_->latest = QVideoFrame();
    }
    url_.clear();
    buildPending_ = loaded_ = playing_ = false;
    start_ = lastPosition_ = 0;
    worker_->post([shared = shared_] { shared->reap(); });
}

void GstMediaPipeline::setPosition(double seconds) {
    const double at = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    if (url_.isEmpty()) return;
    if (buildPending_ || !loaded_) start_ = at;
    if (buildPending_) return;
    worker_->post([shared = shared_, generation = generation_, at] {
        if (shared->currentGeneration != generation || !shared->current) return;
        gst_element_seek_simple(shared->current, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), gint64(at * GST_SECOND));
    });
}

double GstMediaPipeline::position() const {
    if (!loaded_) return start_;
    GstElement* sink = nullptr;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->published == generation_) sink = ref(shared_->videoSink);
    }
    if (!sink) return lastPosition_;
    // The picture sink's own position: it asks no sound device.
    gint64 at = 0;
    if (gst_element_query_position(sink, GST_FORMAT_TIME, &at) && at >= 0) lastPosition_ = double(at) / GST_SECOND;
    unref(sink);
    return lastPosition_;
}

bool GstMediaPipeline::isPlaying() const {
    return playing_;
}

void GstMediaPipeline::setMuted(bool muted) {
    muted_ = muted;
    std::lock_guard lock(shared_->mutex);
    shared_->muted = muted;
    if (shared_->volumeElement) g_object_set(shared_->volumeElement, "mute", gboolean(muted), nullptr);
}

void GstMediaPipeline::setVolume(float volume) {
    volume_ = volume;
    std::lock_guard lock(shared_->mutex);
    shared_->volume = volume;
    if (shared_->volumeElement) g_object_set(shared_->volumeElement, "volume", double(volume), nullptr);
}

void GstMediaPipeline::setAudioDevice(const QByteArray& id) {
    if (id == device_) return;
    device_ = id;
    // A sink is never moved while it runs: a fresh pipeline takes over at the same place.
    if (buildPending_ || url_.isEmpty() || !sound_ || builtDevice_ == id) return;
    const double at = position();
    loaded_ = false;
    scheduleBuild(at);
}

GstClock* GstMediaPipeline::pipelineClock() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pipeline ? gst_element_get_clock(shared_->pipeline) : nullptr;
}

GstElement* GstMediaPipeline::audioSink() const {
    std::lock_guard lock(shared_->mutex);
    return ref(shared_->soundSink);
}

void GstMediaPipeline::takeFrame(quint64 generation) {
    QVideoFrame frame;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->framePosted = false;
        frame = std::exchange(shared_->latest, QVideoFrame());
    }
    if (generation != generation_ || !frame.isValid()) return;
    emit frameArrived(frame);
    emit positionChanged(position());
}

void GstMediaPipeline::onLoaded(quint64 generation) {
    if (generation != generation_) return;
    loaded_ = true;
    emit loaded();
    emit positionChanged(position());
}

void GstMediaPipeline::onEnded(quint64 generation) {
    if (generation != generation_) return;
    // Held on its last picture; a seek or play starts it again.
    playing_ = false;
    postState();
    emit positionChanged(position());
    emit ended();
}

void GstMediaPipeline::onFailed(quint64 generation, const QString& reason) {
    if (generation == generation_) emit failed(reason);
}

void GstMediaPipeline::onSettled(quint64 generation) {
    if (generation == generation_) emit positionChanged(position());
}
