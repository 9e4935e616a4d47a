/*
 * Checks that MovieLengths reports a movie's length in seconds, reads it again when another file
 * has taken over the path, and yields nothing for a file that is no movie or is not there. The
 * tests generate their movies in a temporary directory that the whole test object shares, so file
 * names must not clash between tests.
 */
#include "MediaFiles.h"
#include "media/MovieLengths.h"

#include <QTemporaryDir>
#include <QtTest>

using media_files::countingMovie;

class MovieLengthsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Blocks until the lookup is done. An empty optional is a delivered answer here, not a lookup
    // still under way.
    static std::optional<double> await(QFuture<std::optional<double>> future) {
        future.waitForFinished();
        return future.result();
    }

  private slots:
    void readsTheLengthOfAMovie() {
        QVERIFY(countingMovie(path("two.mp4"), 2, false));
        MovieLengths lengths;
        const std::optional<double> seconds = await(lengths.length(QUrl::fromLocalFile(path("two.mp4"))));
        QVERIFY(seconds);
        QVERIFY(qAbs(*seconds - 2) < 0.1);
    }

    void aFileReplacedUnderItsNameIsReadAgain() {
        QVERIFY(countingMovie(path("film.mp4"), 1, false));
        MovieLengths lengths;
        const QUrl film = QUrl::fromLocalFile(path("film.mp4"));
        QVERIFY(qAbs(*await(lengths.length(film)) - 1) < 0.1);
        QVERIFY(qAbs(*await(lengths.length(film)) - 1) < 0.1);
        // The 3 s movie is made under another name and moved in, so the URL stays the same while
        // the file behind it changes. QFile::rename does not overwrite, hence the removal first.
        QVERIFY(countingMovie(path("longer.mp4"), 3, false));
        QVERIFY(QFile::remove(path("film.mp4")));
        QVERIFY(QFile::rename(path("longer.mp4"), path("film.mp4")));
        QVERIFY(qAbs(*await(lengths.length(film)) - 3) < 0.1);
    }

    void nothingForWhatIsNoMovie() {
        QFile text(path("notes.mp4"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a movie");
        text.close();
        MovieLengths lengths;
        QVERIFY(!await(lengths.length(QUrl::fromLocalFile(path("notes.mp4")))));
        QVERIFY(!await(lengths.length(QUrl::fromLocalFile(path("gone.mp4")))));
    }
};

QTEST_GUILESS_MAIN(MovieLengthsTest)
#include "tst_movie_lengths.moc"
