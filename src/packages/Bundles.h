#pragma once

#include "library/Project.h"
#include "media/CoverImage.h"

#include <QString>
#include <QUrl>

#include <string>

class SlideCacheRoom;
class StagingFolder;

// Project packages: a plain folder with "project.json", each copied clip's
// file in "Media/<clip id>/" (a web folder under "Media/<clip id>/Site", a
// converted deck's PDF as "Media/<clip id>/<clip id>.pdf") and the raffle
// background in "RaffleBackground/". In "project.json" a copied file's URL
// is a marker, the file URL of its place in the package; only its last path
// component is read back. Both directions run on any thread, touch no
// controller state and throw ShowError with the sentence for the operator.
class Bundles {
  public:
    Bundles() = delete;

    // Writes the package as `target`, which must not exist yet: built in the
    // hidden staging folder `staging` (a new stagingFolder(target) when
    // empty), flushed to the
    // disk, then moved into place in one step. After a failure nothing is at
    // `target`; a killed run leaves the staging folder, for removeStaging.
    static void write(const Project& project, const QUrl& target, const SlideCacheLookup& slideCache,
                      const QString& staging = {});
    // A new staging folder's path for `target`: ".talvik-<UUID>" beside it.
    static QString stagingFolder(const QUrl& target);
    // Removes what a killed export left at `path`, when it is a staging
    // folder: a folder (not a link) named ".talvik-<UUID>" that this user
    // owns; anything else stays untouched. True when nothing is left there
    // to remove (gone, or not a staging folder); false when removal failed.
    static bool removeStaging(const QString& path);

    // The package's project with fresh ids, its clips pointing into the
    // folder. Every file it uses must lie inside the folder; only the slide
    // cache is written to, seeded with the packed PDFs that are PDFs with
    // pages and fit in `slideRoom` (when given).
    static Project read(const QUrl& folder, const SlideCacheLookup& slideCache, SlideCacheRoom* slideRoom = nullptr);

    static inline const QString notAPackage = QStringLiteral("请选择含 project.json 的TalvikOrvane项目文件夹。");
    static inline const QString tooDeep =
        QStringLiteral("项目包的 project.json 嵌套超过 %1 层，无法打开。").arg(json::depthLimit);
    static QString tooManyTickets(qsizetype count) {
        return QStringLiteral("项目包的抽奖名单有 %1 个号码，超过每个项目 %2 个的上限，无法打开。")
            .arg(count)
            .arg(TicketRule::limit);
    }
    static inline const QString duplicateIds = QStringLiteral("项目内有重复标识。");
    static inline const QString missingBackground = QStringLiteral("项目内缺少抽奖背景。");
    static inline const QString invalidAddress = QStringLiteral("项目内有无效的网址。");
    static inline const QString insideWebFolder = QStringLiteral("请把项目包保存到网页素材文件夹以外的位置。");
    static inline const QString siteLink = QStringLiteral("网页目录含替身或符号链接，请使用实际文件后再打包。");
    static inline const QString targetTaken = QStringLiteral("这个位置已有同名项目包，请换一个名称。");
    static QString missingClip(const QString& title) { return QStringLiteral("项目内缺少「%1」。").arg(title); }
    static QString clipNotFound(const QString& title) { return QStringLiteral("打包中止：找不到「%1」。").arg(title); }

  private:
    // Copies a web folder without its hidden entries; a link refuses it.
    static void copySite(const std::string& source, const std::string& destination, StagingFolder& staging);
};
