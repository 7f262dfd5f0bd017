// Photos kept as JPEG data: decoding, encoding and reading picture files.
#include "platform/jpeg/jpeg_image.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace jpeg {
namespace {

// libjpeg reports errors by calling error_exit, which by default ends the process: jump back
// instead, and treat corrupt-data warnings the same way so that a damaged photo is refused.
struct ErrorManager {
    // Must stay the first member: the handlers get only the jpeg_error_mgr pointer in cinfo->err
    // and cast it back to ErrorManager to reach jump and message.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Must not return, since the library carries on as if nothing had failed when it does. The text is
// formatted before the jump because the branch it lands in destroys cinfo and can then use only
// err.message.
void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0) // a warning: the data is damaged
        errorExit(cinfo);
}

void outputMessage(j_common_ptr) { }

// A progressive file can hold thousands of tiny scans that each cost a full pass.
constexpr int kMaxScans = 500;

void progress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            std::snprintf(err->message, sizeof err->message, "too many scans");
            std::longjmp(err->jump, 1);
        }
    }
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// jpeg_std_error fills in the whole table, so the three replacements must come after it. The
// caller keeps err alive as long as the cinfo that points to it.
void installErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = outputMessage;
    err.message[0] = '\0';
}

} // namespace

// On failure *image is left as it was; it is assigned only after the last row has been read and
// the library has finished without a jump.
bool Decode(const QByteArray& data, QImage* image, QString* error)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("照片数据为空"));
        return false;
    }
    if (data.size() > kMaxFileBytes) {
        setError(error, QStringLiteral("照片文件超过10MB"));
        return false;
    }
    // Zeroed so that jpeg_destroy_decompress finds no memory manager and does nothing if the jump
    // comes before creation is complete.
    jpeg_decompress_struct cinfo {};
    ErrorManager err;
    installErrors(err);
    cinfo.err = &err.pub;
    jpeg_progress_mgr monitor {};
    monitor.progress_monitor = progress;
    // Everything the jump may come back to lives outside this frame's registers.
    QImage* volatile out = new QImage;
    QByteArray cmykRow;
    // Zero on the direct call, 1 when errorExit or progress jumps back. It has to be set before
    // the first library call that can fail, as jumping through an unset buffer is undefined.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete out;
        setError(error, QStringLiteral("照片数据已损坏：") + QString::fromLocal8Bit(err.message));
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Set after creation, which clears the struct except for err and client_data.
    cinfo.progress = &monitor;
    jpeg_mem_src(
        &cinfo, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Checked from the header alone, before any pixel memory is taken: 8000×8000 in RGB888 is
    // already 192,000,000 bytes.
    if (cinfo.image_width > unsigned(kMaxSide) || cinfo.image_height > unsigned(kMaxSide)) {
        const QString text
            = QStringLiteral("照片尺寸%1×%2超过%3×%3").arg(cinfo.image_width).arg(cinfo.image_height).arg(kMaxSide);
        jpeg_destroy_decompress(&cinfo);
        delete out;
        setError(error, text);
        return false;
    }
    cinfo.out_color_space = JCS_RGB; // also for grey and CMYK/YCCK sources
    // The library cannot turn CMYK into RGB; it can only bring YCCK to CMYK, so the last step is
    // done by hand in the row loop.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        cinfo.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&cinfo);
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    *out = QImage(
        int(cinfo.output_width), int(cinfo.output_height), cmyk ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    if (out->isNull())
        errorExit(reinterpret_cast<j_common_ptr>(&cinfo));
    if (cmyk)
        cmykRow.resize(qsizetype(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? reinterpret_cast<JSAMPROW>(cmykRow.data()) : out->scanLine(y);
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) {
            // Adobe files store CMYK inverted.
            auto* dst = reinterpret_cast<QRgb*>(out->scanLine(y));
            const auto* s = reinterpret_cast<const uchar*>(cmykRow.constData());
            for (unsigned x = 0; x < cinfo.output_width; ++x, s += 4) {
                const int k = s[3];
                // With inverted values 255 means no ink, so each channel is scaled by k: (255,
                // 128, 0) with k 128 gives 128, 64 and 0.
                dst[x] = qRgb(s[0] * k / 255, s[1] * k / 255, s[2] * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    *image = std::move(*out);
    delete out;
    return true;
}

bool Encode(const QImage& source, QByteArray* data, QString* error)
{
    if (source.isNull()) {
        setError(error, QStringLiteral("没有照片"));
        return false;
    }
    if (source.width() > kMaxSide || source.height() > kMaxSide) {
        setError(
            error, QStringLiteral("照片尺寸%1×%2超过%3×%3").arg(source.width()).arg(source.height()).arg(kMaxSide));
        return false;
    }
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo {};
    ErrorManager err;
    installErrors(err);
    cinfo.err = &err.pub;
    unsigned char* out = nullptr; // grown by the library, freed by us
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        setError(error, QStringLiteral("照片无法压缩：") + QString::fromLocal8Bit(err.message));
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, which must be set first.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the last data and only then stores the final buffer and length in out and size, so
    // the copy has to follow it.
    jpeg_finish_compress(&cinfo);
    *data = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return true;
}

Photo ReadPhotoFile(const QString& path)
{
    Photo p;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        p.error = QStringLiteral("无法读取照片文件：") + QFileInfo(path).fileName();
        return p;
    }
    if (file.size() > kMaxFileBytes) {
        p.error = QStringLiteral("照片文件超过10MB");
        return p;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xFF\xD8\xFF")) {
        // data stays empty unless the bytes decode, so a refused photo leaves nothing to store.
        if (Decode(bytes, &p.image, &p.error))
            p.data = bytes;
        return p;
    }
    if (bytes.startsWith("BM")) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        // Taken from the header so that an oversized bitmap is refused before its pixels are read.
        // An unknown size is -1×-1, passes here and is left to read().
        const QSize size = reader.size();
        if (size.width() > kMaxSide || size.height() > kMaxSide) {
            p.error = QStringLiteral("照片尺寸%1×%2超过%3×%3").arg(size.width()).arg(size.height()).arg(kMaxSide);
            return p;
        }
        const QImage image = reader.read();
        if (image.isNull()) {
            p.error = QStringLiteral("位图文件已损坏：") + reader.errorString();
            return p;
        }
        // Decodes the new JPEG again so that the picture shown is the one stored, compression
        // losses included.
        if (Encode(image, &p.data, &p.error))
            Decode(p.data, &p.image);
        return p;
    }
    p.error = QStringLiteral("只能选择JPEG或BMP格式的照片");
    return p;
}

} // namespace jpeg
