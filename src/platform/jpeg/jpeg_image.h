// Photos kept as JPEG data: decoding, encoding and reading picture files, without ever ending the
// process on a damaged or hostile file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace jpeg {

constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;
constexpr int kMaxSide = 8000;

// Decodes complete JPEG data. Refuses (false, with a message) data above the size limit, pictures
// larger than kMaxSide on a side, and damaged data, including data the library would only warn about.
bool Decode(const QByteArray& data, QImage* image, QString* error = nullptr);

// Compresses a picture with the library's default settings.
bool Encode(const QImage& image, QByteArray* data, QString* error = nullptr);

// A photo read from a file: the JPEG data to store and the picture to show.
struct Photo {
    QByteArray data;
    QImage image;
    QString error; // empty when read
    bool ok() const { return error.isEmpty(); }
};

// Reads a .jpg/.jpeg file (its bytes are kept unchanged once they decode) or a .bmp file
// (compressed to JPEG); any other kind of file is refused. Decided by the content, not the name.
Photo ReadPhotoFile(const QString& path);

} // namespace jpeg
