#pragma once
// PNG files put together chunk by chunk for the tests, so that their picture data and chunks can be
// whatever a test needs: any colour type and depth, interlaced or not, or a zlib stream that goes
// on long past the picture's rows.
#include <zlib.h>

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace image::testing {

inline QByteArray BigEndian(uint32_t v) {
    const char b[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                      static_cast<char>(v)};
    return QByteArray(b, 4);
}

// One chunk: its length, type, data and check.
inline QByteArray PngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type, 4) + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()));
    return BigEndian(static_cast<uint32_t>(data.size())) + body + BigEndian(static_cast<uint32_t>(crc));
}

inline QByteArray PngSignature() {
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}

inline QByteArray IhdrChunk(int width, int height, int depth, int colour, bool interlaced) {
    QByteArray data = BigEndian(static_cast<uint32_t>(width)) + BigEndian(static_cast<uint32_t>(height));
    data += static_cast<char>(depth);
    data += static_cast<char>(colour);
    data += QByteArray(2, '\0');  // compression, filter method
    data += static_cast<char>(interlaced ? 1 : 0);
    return PngChunk("IHDR", data);
}

// A zlib stream of the bytes.
inline QByteArray Zlib(const QByteArray& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              static_cast<uLong>(raw.size()), 9);
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// A whole zlib stream (its checksum right) of the bytes followed by extraMiB MiB of zeros, in about
// a kilobyte per MiB: once deflate has settled, each further MiB of zeros compresses to the same
// block, which is repeated.
inline QByteArray ZlibRunningOn(const QByteArray& raw, int64_t extraMiB) {
    const QByteArray mib(1 << 20, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    auto deflateSome = [&z](const QByteArray& in, int flush) {
        QByteArray out;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = static_cast<uInt>(in.size());
        char buffer[1 << 16];
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0 || z.avail_in > 0);
        return out;
    };
    QByteArray stream = deflateSome(raw, Z_SYNC_FLUSH);
    uLong check = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(raw.constData()),
                          static_cast<uInt>(raw.size()));
    const uLong mibCheck = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(mib.constData()),
                                   static_cast<uInt>(mib.size()));
    QByteArray settled;
    for (int64_t i = 0; i < extraMiB; ++i) {
        if (i < 3) {
            settled = deflateSome(mib, Z_SYNC_FLUSH);
            stream += settled;
        } else {
            stream += settled;
        }
        check = adler32_combine(check, mibCheck, static_cast<z_off_t>(mib.size()));
    }
    deflateEnd(&z);
    // A last, empty block with fixed codes, then the checksum of everything.
    return stream + QByteArray("\x03\x00", 2) + BigEndian(static_cast<uint32_t>(check));
}

// A PNG file of the header, the chunks before the picture data, the zlib stream cut into
// idatChunks chunks of picture data, and its end.
inline QByteArray PngFile(const QByteArray& ihdr, const std::vector<QByteArray>& before,
                          const QByteArray& stream, int idatChunks = 1) {
    QByteArray png = PngSignature() + ihdr;
    for (const QByteArray& chunk : before) png += chunk;
    const qsizetype piece = (stream.size() + idatChunks - 1) / idatChunks;
    for (qsizetype at = 0; at < stream.size(); at += piece) png += PngChunk("IDAT", stream.mid(at, piece));
    return png + PngChunk("IEND", {});
}

// A compressed text chunk whose text inflates to the given number of zeros.
inline QByteArray ZtxtChunk(int64_t zeros) {
    return PngChunk("zTXt",
                    QByteArray("Comment\0\0", 9) + Zlib(QByteArray(static_cast<qsizetype>(zeros), '\0')));
}

}  // namespace image::testing
