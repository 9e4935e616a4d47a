// The package reader. Packages come from other machines, so every file the
// project will use must be a plain file (or a folder clip's folder) that
// lies inside the chosen folder; nothing is followed out of it, nothing is
// opened that could block, and only the slide cache is written to.
#include "packages/Bundles.h"

#include "base/ShowError.h"
#include "library/UrlParts.h"
#include "packages/FileCopy.h"
#include "packages/PackagePaths.h"
#include "slides/SlideCacheRoom.h"
#include "slides/Slides.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr qint64 projectLimit = qint64(64) << 20;

// The bytes of "project.json": a regular file inside the package, at most 64 MiB.
QByteArray projectBytes(const std::string& root) {
    const std::optional<std::string> file = resolvedPath(root, "project.json");
    if (!file || !isInside(*file, root)) throw ShowError(Bundles::notAPackage);
    const int fd = ::open(file->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw ShowError(Bundles::notAPackage);
    struct stat info {};
    QByteArray bytes;
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= projectLimit;
    if (usable) {
        bytes.resize(qsizetype(info.st_size) + 1);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                usable = got == 0;
                break;
            }
            done += got;
        }
        usable = usable && done <= info.st_size;
        bytes.truncate(done);
    }
    ::close(fd);
    if (!usable) throw ShowError(Bundles::notAPackage);
    return bytes;
}

Project decodedProject(const std::string& root) {
    const QByteArray bytes = projectBytes(root);
    Project project;
    try {
        project = Project::fromJson(json::parse(bytes));
    } catch (const JsonTooDeepError&) {
        throw ShowError(Bundles::tooDeep);
    } catch (...) {
        throw ShowError(Bundles::notAPackage);
    }
    if (project.raffle && project.raffle->tickets.size() > TicketRule::limit)
        throw ShowError(Bundles::tooManyTickets(project.raffle->tickets.size()));
    return project;
}

// Whether everything in `folder` is a file, a folder or a link that stays
// inside `boundary`; links are judged, never followed.
bool selfContained(const std::string& folder, const std::string& boundary) {
    std::vector<std::filesystem::directory_entry> entries;
    try {
        entries = folderEntries(folder);
    } catch (const ShowError&) {
        return false;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string path = folder + "/" + entry.path().filename().string();
        std::error_code error;
        const std::filesystem::file_status status = entry.symlink_status(error);
        if (error) return false;
        if (std::filesystem::is_symlink(status)) {
            const std::optional<std::string> resolved = resolvedPath(path);
            if (!resolved || (*resolved != boundary && !isInside(*resolved, boundary))) return false;
        } else if (std::filesystem::is_directory(status)) {
            if (!selfContained(path, boundary)) return false;
        } else if (!std::filesystem::is_regular_file(status)) {
            return false;
        }
    }
    return true;
}

// The resolved place of a copied clip's file in the package, or none.
std::optional<std::string> packedFile(const Clip& clip, const std::string& root) {
    const QString name = lastPathComponent(clip.url);
    if (!isEntryName(name)) return std::nullopt;
    const std::string media = "Media/" + localPath(idText(clip.id));
    const bool site = clip.shelf() == Shelf::web && clip.includesWebFolder.value_or(false);
    const std::optional<std::string> file = resolvedPath(root, media + (site ? "/Site/" : "/") + localPath(name));
    if (!file || !isInside(*file, root)) return std::nullopt;
    if (site) {
        const std::optional<std::string> folder = resolvedPath(root, media + "/Site");
        if (!folder || !isInside(*folder, root) || !isReadableFile(*file) || !selfContained(*folder, *folder))
            return std::nullopt;
        return file;
    }
    struct stat info {};
    if (::stat(file->c_str(), &info) != 0 || ::access(file->c_str(), R_OK) != 0) return std::nullopt;
    if (S_ISREG(info.st_mode)) return file;
    if (S_ISDIR(info.st_mode) && selfContained(*file, *file)) return file;
    return std::nullopt;
}

// Whether a packed PDF may enter the slide cache: a regular file that fits
// one entry by its length and by its blocks, starts as a PDF does, ends with
// its end marker in the last KiB (every writer puts it there; without it
// QtPdf would scan the whole file for its objects) and opens with pages. A
// FIFO or device is refused before it is opened, and the reads never wait,
// so one swapped in meanwhile cannot hold the reader.
bool packedPdf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::string header(5, '\0');
    std::string tail(1024, '\0');
    bool framed = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                  SlideCacheRoom::charged(displayPath(path)) <= SlideCacheRoom::deckLimit &&
                  ::pread(fd, header.data(), header.size(), 0) == ssize_t(header.size()) && header == "%PDF-";
    if (framed) {
        const off_t from = std::max<off_t>(0, info.st_size - off_t(tail.size()));
        const ssize_t got = ::pread(fd, tail.data(), tail.size(), from);
        framed = got > 0 && tail.substr(0, size_t(got)).find("%%EOF") != std::string::npos;
    }
    ::close(fd);
    return framed && Slides::opensWithPages(displayPath(path));
}

// Seeds the slide cache with a deck's packed PDF, so the deck plays without
// converting again. The copy goes to a temporary file that is moved into
// place only when complete, so a failed copy never counts as converted.
void seedSlideCache(const std::string& deck, const QString& storedId, const std::string& root,
                    const SlideCacheLookup& slideCache, SlideCacheRoom* slideRoom) {
    if (!slideCache) return;
    const std::string folder = std::filesystem::path(deck).parent_path().string();
    const std::optional<std::string> packed = resolvedPath(folder, localPath(storedId) + ".pdf");
    if (!packed || !isInside(*packed, root)) return;
    const std::optional<QUrl> cached = slideCache(QUrl::fromLocalFile(displayPath(deck)));
    if (!cached) return;
    const std::string place = localPath(cached->toLocalFile());
    struct stat existing {};
    if (::lstat(place.c_str(), &existing) == 0) return;
    if (!packedPdf(*packed)) return;
    const std::string cacheFolder = std::filesystem::path(place).parent_path().string();
    std::error_code error;
    std::filesystem::create_directories(cacheFolder, error);
    if (error) throw ShowError(fileFailure(QStringLiteral("创建文件夹"), displayPath(cacheFolder), error.value()));
    const std::string part = cacheFolder + "/.seed-" + localPath(idText(QUuid::createUuid())) + ".part";
    try {
        const auto room = roomFor(slideRoom, displayPath(place), displayPath(*packed));
        copyRegularFile(*packed, part, displayPath(place));
        syncFile(part, displayPath(place));
        if (moveIntoPlace(part, place, displayPath(place))) return;
    } catch (const ShowError&) {
        // A failed seed, or one the cache has no room for, only means the deck is converted when first shown.
    }
    std::filesystem::remove(part, error);
}

bool acceptedAddress(const Clip& clip) {
    const QString scheme = clip.url.scheme().toLower();
    return clip.shelf() == Shelf::web && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !clip.url.host().isEmpty();
}

}  // namespace

Project Bundles::read(const QUrl& folder, const SlideCacheLookup& slideCache, SlideCacheRoom* slideRoom) {
    const std::optional<std::string> root = resolvedPath(localPath(folder.toLocalFile()));
    if (!root) throw ShowError(notAPackage);
    const Project stored = decodedProject(*root);

    QSet<QUuid> clipIds;
    for (const Clip& clip : stored.clips) clipIds.insert(clip.id);
    QSet<QUuid> cueIds;
    const QList<Cue> sequence = stored.sequence();
    for (const Cue& cue : sequence) cueIds.insert(cue.id);
    if (clipIds.size() != stored.clips.size() || cueIds.size() != sequence.size()) throw ShowError(duplicateIds);

    Project result = stored;
    if (result.raffle && result.raffle->background) {
        const QString name = lastPathComponent(*result.raffle->background);
        if (!isEntryName(name)) throw ShowError(missingBackground);
        const std::optional<std::string> file = resolvedPath(*root, "RaffleBackground/" + localPath(name));
        if (!file || !isInside(*file, *root) || !isReadableFile(*file)) throw ShowError(missingBackground);
        result.raffle->background = QUrl::fromLocalFile(displayPath(*file));
    }
    result = result.withFreshIds();
    for (qsizetype index = 0; index < result.clips.size(); ++index) {
        const Clip& before = stored.clips[index];
        Clip& clip = result.clips[index];
        if (before.placeholder.value_or(false)) continue;
        if (before.url.isLocalFile()) {
            const std::optional<std::string> file = packedFile(before, *root);
            if (!file) throw ShowError(missingClip(before.title()));
            clip.url = QUrl::fromLocalFile(displayPath(*file));
            if (before.shelf() == Shelf::slides && pathExtension(before.url).toLower() != QLatin1String("pdf"))
                seedSlideCache(*file, idText(before.id), *root, slideCache, slideRoom);
            continue;
        }
        if (!acceptedAddress(before)) throw ShowError(invalidAddress);
    }
    return result;
}
