// The photo layer: JPEG round trip, damaged and hostile data, and picture files by their content.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "platform/jpeg/jpeg_image.h"
#include "support/fixture.h"

namespace {

// Makes small JPEGs from a colour gradient and puts them through the encoder, the decoder and the
// photo file reader. The helpers build the input: a valid JPEG, a copy with other dimensions
// written into its header, and a file in a temporary folder. The tests then check that good data
// comes back with its size and colours, and that bad data gives an error text and no image. The
// fuzz test accepts either outcome for a copy, but not a mixture of the two.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}

// Every test here starts from this data, so a failed encode ends the whole run instead of failing
// one check.
QByteArray encoded(int w = 48, int h = 32)
{
    QByteArray data;
    if (!jpeg::Encode(gradient(w, h), &data))
        qFatal("encode failed");
    return data;
}

// The same JPEG claiming other dimensions in its frame header.
QByteArray withSize(QByteArray data, int w, int h)
{
    // FF C0 marks the baseline frame header. After the marker come two length bytes and one
    // precision byte, so the height starts at offset 5 and the width at offset 7.
    const int sof = data.indexOf("\xFF\xC0");
    if (sof < 0)
        qFatal("no frame header");
    // Both numbers are stored high byte first: a height of 9000 is 0x2328 and is written as 0x23,
    // 0x28.
    data[sof + 5] = char(h >> 8);
    data[sof + 6] = char(h & 0xFF);
    data[sof + 7] = char(w >> 8);
    data[sof + 8] = char(w & 0xFF);
    return data;
}

// f is closed when it goes out of scope on return, so the bytes are in the file before the caller
// reads the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

class TestJpeg : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip()
    {
        const QByteArray data = encoded();
        QVERIFY(data.startsWith("\xFF\xD8\xFF"));
        QImage img;
        QString error;
        QVERIFY2(jpeg::Decode(data, &img, &error), qPrintable(error));
        QCOMPARE(img.size(), QSize(48, 32));
        const QRgb p = img.pixel(24, 16);
        // JPEG loses detail, so each channel may be off by up to 11. The gradient gives 24 * 255 /
        // 48 = 127 for red and 16 * 255 / 32 = 127 for green, with blue fixed at 128.
        QVERIFY(qAbs(qRed(p) - 127) < 12 && qAbs(qGreen(p) - 127) < 12 && qAbs(qBlue(p) - 128) < 12);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "照片数据为空";
        // One pixel past the limit, with the other side left at its real value.
        QTest::newRow("too wide") << withSize(encoded(), 8001, 32) << "照片尺寸8001×32超过8000×8000";
        QTest::newRow("too high") << withSize(encoded(), 48, 9000) << "照片尺寸48×9000超过8000×8000";
        QTest::newRow("truncated") << encoded().left(300) << "照片数据已损坏";
        QTest::newRow("not a jpeg") << QByteArray("BM not at all") << "照片数据已损坏";
    }
    void refusals()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        QImage img;
        QString error;
        QVERIFY(!jpeg::Decode(data, &img, &error));
        // Only the start of the error is compared, so the decoder may add detail after it.
        QVERIFY2(error.startsWith(message), qPrintable(error));
        QVERIFY(img.isNull());
    }

    // Truncated and bit-flipped copies: every one is refused or decoded, none ends the process.
    void fuzzedCopies()
    {
        const QByteArray good = encoded(64, 40);
        // The fixed seed gives the same 400 copies on every run, so a failure can be repeated.
        QRandomGenerator rng(25);
        int refused = 0, decoded = 0;
        for (int i = 0; i < 400; ++i) {
            QByteArray copy = good;
            if (i % 2 == 0) {
                // The bound is exclusive, so at least one byte is always cut off, and the copy may
                // even be empty.
                copy.truncate(int(rng.bounded(good.size())));
            } else {
                // One to eight flips. Two of them may hit the same bit and cancel out, which is
                // one reason a copy may still decode.
                const int flips = 1 + int(rng.bounded(8));
                for (int f = 0; f < flips; ++f) {
                    const int at = int(rng.bounded(copy.size()));
                    copy[at] = char(copy[at] ^ (1 << rng.bounded(8)));
                }
            }
            QImage img;
            QString error;
            if (jpeg::Decode(copy, &img, &error)) {
                ++decoded;
                QVERIFY(!img.isNull());
                // A flip can land in the frame header and change the claimed size, so the limit is
                // checked on whatever was decoded.
                QVERIFY(img.width() <= jpeg::kMaxSide && img.height() <= jpeg::kMaxSide);
            } else {
                ++refused;
                QVERIFY(!error.isEmpty());
                QVERIFY(img.isNull());
            }
        }
        QCOMPARE(refused + decoded, 400);
        QVERIFY(refused > 0);
    }

    void photoFiles()
    {
        TestFixture fx;
        QTemporaryDir dir;
        const QByteArray jpg = encoded();
        // A JPEG file keeps its bytes, whatever its name.
        jpeg::Photo p = jpeg::ReadPhotoFile(writeFile(dir, "a.jpeg", jpg));
        QVERIFY2(p.ok(), qPrintable(p.error));
        QCOMPARE(p.data, jpg);
        QCOMPARE(p.image.size(), QSize(48, 32));
        // A bitmap is compressed.
        const QString bmp = dir.filePath("b.bmp");
        QVERIFY(gradient(20, 10).save(bmp, "BMP"));
        p = jpeg::ReadPhotoFile(bmp);
        QVERIFY2(p.ok(), qPrintable(p.error));
        QVERIFY(p.data.startsWith("\xFF\xD8\xFF"));
        QCOMPARE(p.image.size(), QSize(20, 10));
        // Anything else is refused, also under a picture's name.
        const QString png = dir.filePath("c.jpg");
        // The format argument decides what is written, so c.jpg holds PNG data.
        QVERIFY(gradient(20, 10).save(png, "PNG"));
        QCOMPARE(jpeg::ReadPhotoFile(png).error, QStringLiteral("只能选择JPEG或BMP格式的照片"));
        // Half a JPEG still begins like one. It must be refused with its data left empty, so that
        // no broken bytes are handed on.
        p = jpeg::ReadPhotoFile(writeFile(dir, "d.jpg", jpg.left(jpg.size() / 2)));
        QVERIFY(!p.ok());
        QVERIFY(p.data.isEmpty());
        QByteArray big = jpg;
        // The padding alone is as long as the limit, so the JPEG in front takes the file over it.
        big.append(QByteArray(int(jpeg::kMaxFileBytes), '\0'));
        QCOMPARE(jpeg::ReadPhotoFile(writeFile(dir, "e.jpg", big)).error, QStringLiteral("照片文件超过10MB"));
        QCOMPARE(
            jpeg::ReadPhotoFile(dir.filePath("missing.jpg")).error, QStringLiteral("无法读取照片文件：missing.jpg"));
    }
};

KARVEX_TEST(TestJpeg)
#include "test_jpeg.moc"
