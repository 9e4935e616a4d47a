// libFuzzer over the phone frames the remote's read() takes, for long runs outside CI:
//   build-fuzz/bench/fuzz_remote_read -dict=bench/remote/fuzz_remote_read.dict -max_total_time=600 \
//       <corpus dir> bench/remote/fuzz_corpus
// The first byte of an input picks its road: even, the rest is the frame text as the relay would
// deliver it (the fuzzer cannot forge the cipher, so nothing of it may be accepted); odd, the rest is
// a plaintext sealed authentically for the link, so the request decoding and the dispatch behind it
// are reached. Either way a request is accepted exactly when it is a readable request on the desk's
// fresh stamp; anything else traps.
#include "controller/DeskRig.h"
#include "remote/PhoneRemote.h"
#include "remote/RemoteEnvelope.h"
#include "remote/Request.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

const QString freshStamp = QStringLiteral("00112233445566778899aabbccddeeff");

struct FuzzedRemote {
    FuzzedRemote() : remote(*rig.desk, clock, rig.defaults, QStringLiteral("http://127.0.0.1:9")) {}
    // A linked pairing as the relay's "linked" leaves it; without a socket nothing is sent.
    void relink() {
        remote.active = true;
        remote.projectID = rig.desk->project().id;
        remote.link = tag;
        remote.lastSeq = 0;
        remote.sent.clear();
        remote.contexts.clear();
        remote.sent.insert(freshStamp, clock.now());
    }
    DeskRig rig;
    ManualClock clock{0};
    PhoneRemote remote;
    QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

FuzzedRemote* target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QCoreApplication app(*argc, *argv);
    target = new FuzzedRemote;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    PhoneRemote& remote = target->remote;
    target->relink();
    const bool sealed = data[0] & 1;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString frame = QString::fromUtf8(rest);
    if (sealed) {
        const auto box = RemoteEnvelope::seal(
            remote.key, RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, target->tag), rest);
        if (!box) std::abort();
        frame = RemoteEnvelope::frame(*box);
    }
    remote.read(frame);

    const auto request = sealed ? Request::decode(rest) : std::nullopt;
    const bool acceptable = request && request->seq > 0 && request->stamp == freshStamp;
    if ((remote.lastSeq != 0) != acceptable) __builtin_trap();
    return 0;
}
