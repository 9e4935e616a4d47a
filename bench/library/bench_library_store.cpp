// Prints what storing the library costs with a raffle of 50000 tickets: its
// encoding and decoding alone, and whole saves on the in-memory store and on
// a settings file, each for an unchanged library and for a changed one (which
// keeps the stored one as the backup).

#include "BenchFigures.h"
#include "library/LibraryState.h"
#include "library/LibraryStore.h"
#include "platform/Preferences.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <functional>

namespace {

constexpr int tickets = 50000;
constexpr int runs = 15;

// Each run starts once the worker threads are idle, as between two gestures of the operator.
void report(const char* what, const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QThreadPool::globalInstance()->waitForDone();
        times.push_back(timeMs(work));
    }
    std::printf("%-58s median %8.3f ms   fastest %8.3f ms   (%d runs)\n", what, median(times),
                *std::min_element(times.begin(), times.end()), runs);
}

LibraryState raffleLibrary() {
    Raffle raffle;
    QStringList numbers;
    for (int n = 1; n <= tickets; ++n) numbers << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    raffle.addTickets(numbers);
    Project project{.name = QStringLiteral("婚礼"), .raffle = raffle};
    return LibraryState{.projects = {project}, .selected = project.id};
}

// Saves `library` and a variant of it by turns, so every save changes the stored library.
void reportSaves(const char* unchanged, const char* changed, LibraryState& library, LibraryStore& store) {
    LibraryState retitled = library;
    retitled.projects.first().raffle->title = QStringLiteral("另一个标题");
    (void)store.save(library);
    report(unchanged, [&] { (void)store.save(library); });
    bool flip = false;
    report(changed, [&] {
        flip = !flip;
        (void)store.save(flip ? retitled : library);
    });
    // Without the pause a save waits for the check of the bytes before.
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(timeMs([&] {
            flip = !flip;
            (void)store.save(flip ? retitled : library);
        }));
    std::printf("%-58s median %8.3f ms\n", "  the same, saves back to back", median(times));
}

}  // namespace

int main() {
    LibraryState library = raffleLibrary();
    QByteArray bytes;
    report("encode the library through its tree (50000 tickets)", [&] { bytes = json::dump(library.toJson()); });
    std::printf("  %.2f MB of JSON\n", bytes.size() / 1e6);
    QByteArray stored;
    report("encode it as the store does, rosters from their lists", [&] { stored = *LibraryStore::encoded(library); });
    std::printf("  the same bytes: %s\n", stored == bytes ? "yes" : "NO");
    report("  of that, the roster's text alone", [&] { json::dumpStrings(library.projects.first().raffle->tickets); });
    report("decode the library (50000 tickets)", [&] { LibraryState::fromJson(json::parse(bytes)); });

    MemoryPreferences memory;
    LibraryStore memoryStore(memory);
    reportSaves("save unchanged, in-memory store", "save changed, in-memory store", library, memoryStore);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.conf"));
    SettingsPreferences settings(file);
    LibraryStore settingsStore(settings);
    reportSaves("save unchanged, settings file", "save changed, settings file (store and backup)", library,
                settingsStore);
    std::printf("  settings file %.2f MB\n", QFileInfo(file).size() / 1e6);
    return 0;
}
