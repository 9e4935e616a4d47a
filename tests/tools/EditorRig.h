#pragma once

#include "controller/DeskRig.h"
#include "media/MovieLengths.h"
#include "tools/ClipEditor.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The clip editor over a controller of fakes, shown offscreen, for one clip
// of the selected project.
struct EditorRig : DeskRig {
    MovieLengths lengths;
    std::unique_ptr<ClipEditor> editor;

    // Opens the editor and waits for its load task.
    ClipEditor& open(const Clip& clip) {
        editor = std::make_unique<ClipEditor>(*desk, lengths, projectID(), clip.id);
        QSignalSpy loaded(editor.get(), &ClipEditor::loaded);
        editor->show();
        if (!loaded.wait(20000)) qWarning("the editor's load task never ended");
        return *editor;
    }

    template <typename W = QWidget>
    W* find(const QString& name) {
        W* found = editor->findChild<W*>(name);
        if (!found) qWarning("no widget %s", qPrintable(name));
        return found;
    }
    bool shown(const QString& name) {
        QWidget* widget = find(name);
        return widget && widget->isVisibleTo(editor.get());
    }
    QByteArray storedLibrary() const {
        return defaults.value(QString::fromLatin1(LibraryState::storeKey)).toByteArray();
    }
    Clip stored(const QUuid& id) const {
        for (const Clip& clip : desk->project().clips)
            if (clip.id == id) return clip;
        return {};
    }
};
