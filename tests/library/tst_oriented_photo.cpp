#include "library/OrientedPhoto.h"

#include <QtTest>

namespace {

// A JPEG of the picture carrying an EXIF orientation tag (6: shown turned a
// quarter clockwise), written into an APP1 segment after the JFIF header.
QByteArray jpegWithOrientation(const QImage& picture, quint16 orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 90);

    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                          // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);  // orientation, SHORT, count 1
    tiff += char(orientation >> 8) + QByteArray(1, char(orientation & 0xff)) + QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');  // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    const QByteArray app1 = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;

    int insertAt = 2;  // after the start of image, and after a JFIF segment if there is one
    if (uchar(jpeg[2]) == 0xff && uchar(jpeg[3]) == 0xe0) insertAt = 4 + (uchar(jpeg[4]) << 8 | uchar(jpeg[5]));
    return jpeg.insert(insertAt, app1);
}

QString written(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(bytes);
    return file.fileName();
}

// Left half red, right half blue.
QImage halves(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) picture.setPixelColor(x, y, Qt::red);
    return picture;
}

bool reddish(QColor color) {
    return color.red() > 200 && color.blue() < 60;
}
bool bluish(QColor color) {
    return color.blue() > 200 && color.red() < 60;
}

}  // namespace

class OrientedPhotoTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void aQuarterTurnTagGivesAnUprightPicture() {
        const QString path = written(dir, "turned.jpg", jpegWithOrientation(halves(40, 20), 6));
        const QImage image = orientedPhoto(QUrl::fromLocalFile(path));
        QCOMPARE(image.size(), QSize(20, 40));
        // Turned clockwise, the left half of the stored picture is the top.
        QVERIFY(reddish(image.pixelColor(10, 5)));
        QVERIFY(bluish(image.pixelColor(10, 35)));
    }

    void theLongSideIsCappedAfterTheTurn() {
        const QString path = written(dir, "long.jpg", jpegWithOrientation(halves(9000, 60), 6));
        const QImage image = orientedPhoto(QUrl::fromLocalFile(path));
        QCOMPARE(image.height(), orientedPhotoMaxSide);
        QCOMPARE(image.width(), QSize(9000, 60).scaled(8192, 8192, Qt::KeepAspectRatio).height());
        QVERIFY(reddish(image.pixelColor(image.width() / 2, 100)));
        QVERIFY(bluish(image.pixelColor(image.width() / 2, 8000)));
    }

    void aPhotoOfTheFullSizeDecodesWhole() {
        // 8192 by 4200 in 32-bit pixels is over Qt's default allocation limit.
        QImage picture(8192, 4200, QImage::Format_RGB32);
        picture.fill(QColor(30, 140, 90));
        QVERIFY(picture.save(dir.filePath("full.jpg"), "JPEG", 30));
        QCOMPARE(orientedPhoto(QUrl::fromLocalFile(dir.filePath("full.jpg"))).size(), QSize(8192, 4200));
    }

    void contentsCountMoreThanTheName() {
        QImage picture(30, 10, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(dir.filePath("really-a-png.jpg"), "PNG"));
        QCOMPARE(orientedPhoto(QUrl::fromLocalFile(dir.filePath("really-a-png.jpg"))).size(), QSize(30, 10));
    }

    void aFileThatIsNoPictureGivesNothing() {
        const QString path = written(dir, "notes.jpg", "just some text, not a picture");
        QVERIFY(orientedPhoto(QUrl::fromLocalFile(path)).isNull());
        QVERIFY(orientedPhoto(QUrl::fromLocalFile(dir.filePath("missing.jpg"))).isNull());
    }
};

QTEST_GUILESS_MAIN(OrientedPhotoTest)
#include "tst_oriented_photo.moc"
