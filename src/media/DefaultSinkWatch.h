#pragma once

#include <QByteArray>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

struct pa_context;
struct pa_sink_info;
struct pa_threaded_mainloop;
struct pa_time_event;

// The server's default sink and the port it plays through right now
// (speakers, headphones, an HDMI connector…).
struct DefaultSink {
    QByteArray name;
    std::optional<QByteArray> port;  // none for a sink without ports, such as a null sink

    bool operator==(const DefaultSink& other) const = default;
};

// A sink as the server describes it; none without a name.
std::optional<DefaultSink> describeSink(const pa_sink_info& info);

// The PulseAudio server's default sink, kept up to date by one subscription
// to the server's and the sinks' events on a thread of its own, so neither
// reading it nor following it ever waits on the server. A server that goes
// away is looked for again every second until it answers.
class DefaultSinkWatch {
  public:
    // The one watch of the process, connected on first use.
    static DefaultSinkWatch& shared();
    ~DefaultSinkWatch();
    DefaultSinkWatch(const DefaultSinkWatch&) = delete;
    DefaultSinkWatch& operator=(const DefaultSinkWatch&) = delete;

    // The default sink as last told; none without a server or a default sink.
    // The first call waits (a bounded moment) for the server's first answer.
    std::optional<DefaultSink> current();

    // `changed` runs on the watch's thread after every change of current(),
    // until `unsubscribe` with the id returned here has returned.
    int subscribe(std::function<void()> changed);
    void unsubscribe(int id);

    static constexpr double reconnectSeconds = 1.0;
    static constexpr double firstAnswerSeconds = 2.0;

  private:
    DefaultSinkWatch();

    // All below run on the watch's thread, with the main loop locked.
    void connect();
    void dropContext();
    void ask();
    void answered(const std::optional<DefaultSink>& sink);
    void lost();
    void publish(const std::optional<DefaultSink>& sink);
    struct Callbacks;
    friend Callbacks;

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_time_event* reconnect_ = nullptr;
    bool asking_ = false;    // a question is on its way
    bool askAgain_ = false;  // an event came while it was
    std::optional<DefaultSink> answer_;

    std::mutex stateLock_;
    std::condition_variable firstAnswer_;
    bool known_ = false;
    std::optional<DefaultSink> sink_;

    std::mutex subscribersLock_;
    std::map<int, std::function<void()>> subscribers_;
    int nextID_ = 0;
};
