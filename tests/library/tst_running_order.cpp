/*
 * Encodes cues, projects and resume points to Json, alters single keys and decodes them again, to
 * pin down which stored forms are accepted and which end in JsonDecodingError. It also checks how
 * a Cue takes its values from a Clip, and when a Target's title comes from its cue or its clip.
 * Each slot builds its own values, so the slots share no state and don't depend on their order.
 */
#include "library/CutReview.h"
#include "library/Project.h"
#include "library/ResumePoint.h"
#include "library/Target.h"

#include <QtTest>

namespace {

// The keys come in iteration order and the callers compare whole lists, so the order in which
// toJson writes its keys is tested too.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
    return keys;
}

// Only JsonDecodingError counts as a refusal; an exception of another type leaves this helper
// instead of passing as one.
bool decodes(const auto& decode) {
    try {
        decode();
        return true;
    } catch (const JsonDecodingError&) {
        return false;
    }
}

}  // namespace

class RunningOrderTest : public QObject {
    Q_OBJECT
  private slots:
    void minimalCueKeys() {
        const Json cue = Cue{.name = QStringLiteral("开场")}.toJson();
        // The unset clip and shelf leave no key at all, while the empty note and the false flags
        // are still written.
        QCOMPARE(keysOf(cue), (QStringList{"id", "name", "end", "note", "album", "raffle"}));
        QCOMPARE(cue["end"], Json("hold"));
        QCOMPARE(cue["note"], Json(""));
        QCOMPARE(cue["album"], Json(false));
        QCOMPARE(cue["raffle"], Json(false));
    }

    void cueRoundTripAndStrictness() {
        const Cue cue{.clipID = QUuid::createUuid(),
                      .name = "入场",
                      .end = EndMode::advance,
                      .note = "请来宾起立",
                      .album = true,
                      .shelf = Shelf::album};
        const QByteArray bytes = json::dump(cue.toJson());
        QCOMPARE(Cue::fromJson(json::parse(bytes)), cue);
        // Comparing bytes also catches a changed key order, which the equality check above can't
        // see.
        QCOMPARE(json::dump(Cue::fromJson(json::parse(bytes)).toJson()), bytes);

        Json withoutNote = cue.toJson();
        withoutNote.erase("note");
        QVERIFY(!decodes([&] { Cue::fromJson(withoutNote); }));
        // One bad cue inside the array makes the whole project fail to decode; it isn't skipped.
        Json project = Project{.name = "p"}.toJson();
        project["cues"] = Json::array({withoutNote});
        QVERIFY(!decodes([&] { Project::fromJson(project); }));

        Json badShelf = cue.toJson();
        badShelf["shelf"] = "Album";
        QVERIFY(!decodes([&] { Cue::fromJson(badShelf); }));
    }

    void cueEquality() {
        const Cue cue{.name = "开场"};
        // The copies carry the same id as the cue, so an equality that looked at the id alone
        // would fail here.
        Cue otherNote = cue;
        otherNote.note = "x";
        QVERIFY(cue == cue);
        QVERIFY(!(cue == otherNote));
        Cue otherShelf = cue;
        otherShelf.shelf = Shelf::web;
        QVERIFY(!(cue == otherShelf));
    }

    void cueMadeFromAClip() {
        const Clip photo{.url = QUrl::fromLocalFile("/a/迎宾.jpg"), .end = EndMode::black, .section = Shelf::album};
        const Cue cue = Cue::made(photo);
        QCOMPARE(cue.clipID, photo.id);
        QCOMPARE(cue.name, QStringLiteral("迎宾"));
        QCOMPARE(cue.end, EndMode::black);
        QVERIFY(cue.note.isEmpty() && cue.album && !cue.raffle);
        QCOMPARE(cue.shelf, Shelf::album);
        // The album flag follows the clip's section: without one, it stays false.
        QVERIFY(!Cue::made(Clip{.url = QUrl::fromLocalFile("/a/f.mp4")}).album);
    }

    void targetTitleAndIdentity() {
        const Clip clip{.url = QUrl::fromLocalFile("/a/b.jpg"), .label = QStringLiteral("主画面")};
        const Target fromCue{.project = QUuid::createUuid(), .clip = clip, .cue = Cue{.name = "开场"}};
        QCOMPARE(fromCue.title(), QStringLiteral("开场"));
        // A cue that is present but has no name still decides the title, so the clip's label
        // doesn't step in.
        QCOMPARE((Target{.clip = clip, .cue = Cue{}}.title()), QString());
        const Target alone{.clip = clip};
        QCOMPARE(alone.title(), QStringLiteral("主画面"));
        QVERIFY(alone.id != Target{.clip = clip}.id);
        QVERIFY(CutReview(QUuid(), clip, QUrl()).id() != CutReview(QUuid(), clip, QUrl()).id());
    }

    void resumePoint() {
        const ResumePoint point{.project = QUuid::createUuid(), .page = 3, .date = 788918400.5};
        const Json stored = point.toJson();
        QCOMPARE(keysOf(stored), (QStringList{"project", "page", "date"}));
        QCOMPARE(json::dump(stored["date"]), QByteArray("788918400.5"));
        QCOMPARE(ResumePoint::fromJson(stored).page, 3);

        Json nullPage = stored;
        // A null page reads as no page, but a missing date or a page of 2.5 is refused, not
        // defaulted or cut to 2.
        nullPage["page"] = nullptr;
        QVERIFY(!ResumePoint::fromJson(nullPage).page);
        Json withoutDate = stored;
        withoutDate.erase("date");
        QVERIFY(!decodes([&] { ResumePoint::fromJson(withoutDate); }));
        Json fractionalPage = stored;
        fractionalPage["page"] = 2.5;
        QVERIFY(!decodes([&] { ResumePoint::fromJson(fractionalPage); }));

        // A fresh point is dated now, counted from 2001-01-01.
        const double expected = QDateTime::currentSecsSinceEpoch() - 978307200.0;
        // The expected time is in whole seconds and read first, so the margin covers the lost
        // fraction and a slow run.
        QVERIFY(qAbs(ResumePoint{}.date - expected) < 5);
    }
};

QTEST_GUILESS_MAIN(RunningOrderTest)
#include "tst_running_order.moc"
