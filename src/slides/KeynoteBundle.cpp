/*
 * Recognises a Keynote deck that is a folder and zips it into one file with a single run of the
 * outside zip program.
 */
#include "slides/KeynoteBundle.h"

#include "base/ShowError.h"
#include "slides/OutsideProgram.h"

#include <QFileInfo>

namespace KeynoteBundle {

bool isBundle(const QString& deck) {
    const QFileInfo file(deck);
    // A path that does not exist is no folder and gives false; "Talk.KEY" matches too.
    return file.isDir() && file.suffix().compare(QStringLiteral("key"), Qt::CaseInsensitive) == 0;
}

void pack(const QString& bundle, const QString& archive, const SlideTools& tools) {
    // Zipping "." from inside the bundle puts its contents at the archive's root, without the
    // folder's name.
    const ProgramRun run = runProgram(ProgramCall{
        .program = tools.zip,
        .arguments = {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-y"), QStringLiteral("-X"), archive,
                      QStringLiteral(".")},
        .seconds = tools.zipSeconds,
        .folder = bundle,
        .stop = tools.stop.get(),
    });
    if (!run.succeeded() || !QFileInfo(archive).isFile())
        throw ShowError(QStringLiteral("无法读取 Keynote 文稿「%1」，可在 Keynote 中导出 PDF 后添加。")
                            .arg(QFileInfo(bundle).fileName()));
}

}  // namespace KeynoteBundle
