// The package writer: copies a project's media into a staging folder beside
// the target, writes "project.json" with markers in place of the copied
// files' URLs, flushes everything and moves the folder into place.
#include "packages/Bundles.h"

#include "base/ShowError.h"
#include "library/LibraryText.h"
#include "library/UrlParts.h"
#include "packages/FileCopy.h"
#include "packages/PackagePaths.h"
#include "packages/StagingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

// The one spelling shared by stagingFolder, which builds the name, and removeStaging, which
// recognises it. After a change here, removeStaging no longer removes folders left under the old
// prefix.
const QString stagingPrefix = QStringLiteral(".talvik-");
const QString unencodable = QStringLiteral("项目中有无效的数值，无法打包。");
const QString insideClipFolder = QStringLiteral("请把项目包保存到素材文件夹以外的位置。");

// A folder clip (a deck saved as a bundle) copied whole: files and folders,
// and links that stay inside the clip's folder, rewritten relative so the
// copy keeps pointing into itself. Anything else would leave a package the
// reader refuses, so it ends the export with the clip's title.
void copyFolderClip(const std::string& from, const std::string& to, const std::string& root, const QString& title,
                    StagingFolder& staging) {
    // Called with `from` equal to `root` first, then with each subfolder. `root` has its links
    // resolved and links are not descended into, so `from` stays a resolved path at every depth.
    staging.makeFolder(to);
    for (const std::filesystem::directory_entry& entry : folderEntries(from)) {
        const std::string name = entry.path().filename().string();
        const std::string source = from + "/" + name;
        const std::string destination = to + "/" + name;
        std::error_code error;
        // symlink_status reports the link itself; status would report what it points at, and the
        // link branch below would never run.
        const std::filesystem::file_status status = entry.symlink_status(error);
        if (error) throw ShowError(Bundles::clipNotFound(title));
        if (std::filesystem::is_symlink(status)) {
            const std::optional<std::string> resolved = resolvedPath(source);
            // A link to the clip's folder itself is accepted as well as one to something in it; a
            // link that does not resolve ends the export.
            if (!resolved || (*resolved != root && !isInside(*resolved, root)))
                throw ShowError(Bundles::clipNotFound(title));
            // Both paths are resolved, so the difference can be taken from the text alone. With
            // root /a/deck, a link in /a/deck/sub to /a/deck/img/x.png becomes "../img/x.png",
            // which holds in the copy because the copy has the same layout.
            const std::filesystem::path relative = std::filesystem::path(*resolved).lexically_relative(from);
            std::filesystem::create_symlink(relative.empty() ? "." : relative, destination, error);
            if (error) throw ShowError(fileFailure(QStringLiteral("写入"), displayPath(name), error.value()));
        } else if (std::filesystem::is_directory(status)) {
            copyFolderClip(source, destination, root, title, staging);
        } else if (std::filesystem::is_regular_file(status)) {
            staging.copyFile(source, destination, displayPath(name));
        } else {
            throw ShowError(Bundles::clipNotFound(title));
        }
    }
}

}  // namespace

// Recurses folder by folder and makes each destination folder before its contents. Unlike
// copyFolderClip it passes over entries that are neither file, folder nor link, such as a FIFO,
// without ending the export.
void Bundles::copySite(const std::string& source, const std::string& destination, StagingFolder& staging) {
    staging.makeFolder(destination);
    for (const std::filesystem::directory_entry& entry : folderEntries(source)) {
        const std::string name = entry.path().filename().string();
        // Comes before the link test, so a hidden link is left out and does not refuse the whole
        // site.
        if (name.front() == '.') continue;
        std::error_code error;
        const std::filesystem::file_status status = entry.symlink_status(error);
        if (error) throw ShowError(fileFailure(QStringLiteral("读取"), displayPath(name), error.value()));
        if (std::filesystem::is_symlink(status)) throw ShowError(siteLink);
        if (std::filesystem::is_directory(status))
            copySite(source + "/" + name, destination + "/" + name, staging);
        else if (std::filesystem::is_regular_file(status))
            staging.copyFile(source + "/" + name, destination + "/" + name, displayPath(name));
    }
}

// The staging folder shares the target's parent, so the final move is a rename between neighbours.
// cleanPath drops a trailing slash first: for /a/Show/ the result lies in /a, not in /a/Show.
QString Bundles::stagingFolder(const QUrl& target) {
    const QFileInfo targetInfo(QDir::cleanPath(target.toLocalFile()));
    return targetInfo.absolutePath() + QStringLiteral("/") + stagingPrefix + idText(QUuid::createUuid());
}

bool Bundles::removeStaging(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const QString id = name.mid(stagingPrefix.size());
    // The id must come out of QUuid spelled exactly as it went in, so ".talvik-notes" or a UUID
    // written in another style is not taken for a staging folder. The path must be absolute, so
    // the answer does not depend on the working directory.
    const bool staging = QFileInfo(path).isAbsolute() && name.startsWith(stagingPrefix) && id == idText(QUuid(id));
    struct stat info {};
    const std::string place = localPath(path);
    if (!staging || QUuid(id).isNull()) return true;
    // Only ENOENT means gone. Any other failure, such as a parent that may not be searched, leaves
    // the state unknown and counts as not removed.
    if (::lstat(place.c_str(), &info) != 0) return errno == ENOENT;
    // Another user's folder, or a link, is no staging folder of ours whatever its name.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return true;
    std::error_code error;
    std::filesystem::remove_all(place, error);  // never follows links
    // Success is judged by looking again, not by `error`: if something else removed the folder
    // meanwhile, that is still the wanted result.
    return ::lstat(place.c_str(), &info) != 0 && errno == ENOENT;
}

void Bundles::write(const Project& project, const QUrl& target, const SlideCacheLookup& slideCache,
                    const QString& stagingPath) {
    // Without cleanPath a target ending in a slash would have an empty file name, and packageName
    // with it.
    const QFileInfo targetInfo(QDir::cleanPath(target.toLocalFile()));
    const QString packageName = targetInfo.fileName();
    const std::string parent = localPath(targetInfo.absolutePath());
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) throw ShowError(fileFailure(QStringLiteral("创建文件夹"), targetInfo.absolutePath(), error.value()));

    StagingFolder staging(localPath(stagingPath.isEmpty() ? stagingFolder(target) : stagingPath));
    // Resolved like the source folders it is compared with below, so a link in the target's path
    // does not hide that the package lies inside a clip's folder.
    const std::string stagingResolved = resolvedPath(staging.path()).value_or(staging.path());
    // Markers go into this copy only; the caller's project keeps its real URLs.
    Project copy = project;

    if (copy.raffle && copy.raffle->background) {
        const QUrl background = *copy.raffle->background;
        const QString name = lastPathComponent(background);
        const std::string folder = staging.folder("RaffleBackground");
        staging.copyFile(localPath(background.toLocalFile()), folder + "/" + localPath(name), name);
        copy.raffle->background = marker(QStringLiteral("/RaffleBackground/") + name);
    }

    for (Clip& clip : copy.clips) {
        // Placeholders and web addresses have no file to copy, and their URLs are stored as they
        // are.
        if (clip.placeholder.value_or(false) || !clip.url.isLocalFile()) continue;
        // Kept because clip.url becomes a marker before the slide cache is asked, and the cache is
        // looked up by the deck's real place.
        const QUrl original = clip.url;
        const QString title = clip.title();
        const std::string source = localPath(original.toLocalFile());
        struct stat info {};
        // stat follows links, so a clip that is a link to a file or folder counts as what it
        // points at. Checking here lets the error carry the clip's title.
        if (::stat(source.c_str(), &info) != 0 || ::access(source.c_str(), R_OK) != 0 ||
            !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
            throw ShowError(clipNotFound(title));
        // The id names the clip's folder and must be the one stored in project.json, since the
        // reader rebuilds the path from it. It also keeps two clips with the same file name apart.
        const QString id = idText(clip.id);
        const QString name = lastPathComponent(original);

        if (clip.shelf() == Shelf::web && clip.includesWebFolder.value_or(false)) {
            // The whole folder around the page is copied: for /web/index.html that is /web, and
            // the page ends up as Media/<id>/Site/index.html.
            const std::optional<std::string> site = resolvedPath(std::filesystem::path(source).parent_path().string());
            if (!site) throw ShowError(clipNotFound(title));
            if (isInside(stagingResolved, *site)) throw ShowError(insideWebFolder);
            copySite(*site, staging.folder(localPath(QStringLiteral("Media/") + id)) + "/Site", staging);
            clip.url = marker(QStringLiteral("/Site/") + name);
            continue;
        }

        const std::string media = staging.folder(localPath(QStringLiteral("Media/") + id));
        if (S_ISREG(info.st_mode)) {
            staging.copyFile(source, media + "/" + localPath(name), name);
        } else {
            const std::optional<std::string> root = resolvedPath(source);
            if (!root) throw ShowError(clipNotFound(title));
            // copyFolderClip takes hidden entries too, so it would come upon the staging folder
            // and copy the package into itself.
            if (isInside(stagingResolved, *root)) throw ShowError(insideClipFolder);
            copyFolderClip(*root, media + "/" + localPath(name), *root, title, staging);
        }
        clip.url = marker(QStringLiteral("/Media/%1/%2").arg(id, name));

        // Only decks that need converting get a PDF beside them; a deck that already is a PDF was
        // copied above.
        if (clip.shelf() != Shelf::slides || pathExtension(original).toLower() == QLatin1String("pdf") || !slideCache)
            continue;
        const std::optional<QUrl> cached = slideCache(original);
        if (!cached) continue;
        const std::string converted = localPath(cached->toLocalFile());
        struct stat convertedInfo {};
        // A deck not converted yet is no error. The package goes out without the PDF, and the
        // reader then seeds nothing for it.
        if (::stat(converted.c_str(), &convertedInfo) != 0) continue;
        // Named by id and put in the deck's own folder, where seedSlideCache looks: talk.pptx in
        // Media/<id>/ gets Media/<id>/<id>.pdf.
        const QString pdfName = id + QStringLiteral(".pdf");
        staging.copyFile(converted, media + "/" + localPath(pdfName), pdfName);
    }

    QByteArray bytes;
    try {
        bytes = projectText(copy);
    } catch (const JsonEncodingError&) {
        throw ShowError(unencodable);
    } catch (const Json::exception&) {
        throw ShowError(unencodable);
    }
    const QString jsonName = QStringLiteral("project.json");
    // Written under another name and then renamed, so project.json never exists half written. It
    // comes after the media because only now does every copied clip have its marker.
    writeNewFile(staging.path() + "/.project.json.part", bytes, jsonName);
    if (!moveIntoPlace(staging.path() + "/.project.json.part", staging.path() + "/project.json", jsonName))
        throw ShowError(fileFailure(QStringLiteral("写入"), jsonName, EEXIST));
    // Must come before the move: otherwise a power cut could leave a package under its final name
    // whose data never reached the disk.
    staging.sync();

    const std::string destination = localPath(targetInfo.absoluteFilePath());
    struct stat existing {};
    // lstat also sees a dangling link as taken. The result of moveTo is still checked, because
    // something may appear at the target after this look.
    if (::lstat(destination.c_str(), &existing) == 0) throw ShowError(targetTaken);
    if (!staging.moveTo(destination, packageName)) throw ShowError(targetTaken);
    // The rename is an entry in the parent folder, so that folder needs its own flush to make the
    // new name last.
    syncFolder(parent, targetInfo.absolutePath());
}
