/*
 * Loads character archives and packs folders into them. LoadAcs opens the path as a regular file,
 * hands the descriptor to libzip, checks and reads manifest.json, then calls ParseAcs with a
 * source that reads each named PNG entry only up to its IEND chunk and at most one byte past the
 * total byte bound. ParseAcs checks the manifest's fields and size limits, fetches each distinct
 * image once, drops bytes after its last chunk, checks its header size against the manifest and
 * stores it undecoded in AcsImages, which decodes on first access. PackAcs runs the same ParseAcs
 * over a folder to learn which files the manifest uses, then writes only those and the manifest
 * into a new archive.
 */
#include "platform/character/acs_file.h"

#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "platform/files/read_file.h"
#include "platform/image/png_picture.h"

namespace agent {
namespace {

constexpr const char* kManifest = "manifest.json";

struct ArchiveDiscard {
    // zip_discard frees the archive without writing anything, so an archive dropped on any early
    // return leaves its file as it was.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

struct EntryClose {
    // Closes each opened entry when it goes out of scope, including on the readers' early returns.
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Entry = std::unique_ptr<zip_file_t, EntryClose>;

// Lowercases ASCII letters only: other bytes, UTF-8 included, stay as they are, so "RestPose" and
// "RESTPOSE" both become "restpose" but non-Latin names match only exactly.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Returns false so a bool function can write return Fail(...); with a null error the reason is
// dropped.
bool Fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

// Why the archive could not be opened, in words for the learner (libzip's own are English).
std::string ZipOpenReason(int code) {
    // Any libzip code not listed here falls to the generic reason.
    switch (code) {
        case ZIP_ER_NOENT:
            return "文件不存在";
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
            return "文件无法读取";
        case ZIP_ER_NOZIP:
            return "不是压缩包格式";
        case ZIP_ER_INCONS:
        case ZIP_ER_CRC:
        case ZIP_ER_COMPNOTSUPP:
            return "压缩包已损坏";
        case ZIP_ER_MEMORY:
            return "内存不足";
        default:
            return "压缩包无法打开";
    }
}

// None when the entry is missing, its size is unknown, it is larger than 64 MiB, or fewer bytes
// are read than stat reported.
std::optional<QByteArray> ReadEntry(zip_t* zip, const std::string& name) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    // The cap comes before the buffer below is sized from st.size, so a stated size never causes a
    // huge allocation.
    if (st.size > 64u * 1024 * 1024)
        return std::nullopt;
    Entry file(zip_fopen(zip, name.c_str(), 0));
    if (!file)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    zip_int64_t got = zip_fread(file.get(), bytes.data(), st.size);
    // A short read counts as failure, so a truncated entry never yields a partly uninitialised
    // buffer.
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
        return std::nullopt;
    return bytes;
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kPngSignatureBytes = 8;

// Reads four bytes most significant first, e.g. 00 00 00 0D gives 13.
uint32_t BigEndian32(const char* p) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(p[k]);
    return v;
}

// A PNG file is its signature, then chunks of a 4-byte length, a 4-byte type, the data and a
// 4-byte check, the last of type "IEND". The bytes up to the end of that chunk; all of them when
// they are no PNG file or end before it.
qsizetype PngLength(const QByteArray& bytes) {
    // Bytes that are no PNG file are kept whole; whether they are a picture is left to the header
    // check in ParseAcs.
    if (!bytes.startsWith(QByteArrayView(kPngSignature, kPngSignatureBytes)))
        return bytes.size();
    qsizetype at = kPngSignatureBytes;
    // Each chunk takes at least 12 bytes; e.g. an IEND chunk of length 0 right after the signature
    // gives next = 8 + 12 + 0 = 20, the length returned.
    while (at + 12 <= bytes.size()) {
        // Computed in 64 bits so a length up to 2^32−1 added to the offset cannot wrap.
        const int64_t next = at + int64_t{12} + BigEndian32(bytes.constData() + at);
        // A chunk claiming more bytes than remain stops the walk and all bytes are kept.
        if (next > bytes.size())
            break;
        const bool last = std::memcmp(bytes.constData() + at + 4, "IEND", 4) == 0;
        at = static_cast<qsizetype>(next);
        if (last)
            return at;
    }
    return bytes.size();
}

// The PNG file in an archive entry, read chunk by chunk up to the end of its last: whatever follows
// it is never inflated. At most most bytes are read (a file running past them ends there); bytes
// that are no PNG file end after the signature's length. None when the entry cannot be read.
std::optional<QByteArray> ReadPngEntry(zip_t* zip, const std::string& name, int64_t most) {
    Entry file(zip_fopen(zip, name.c_str(), 0));
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    bool failed = false;
    // Appends count bytes; false when fewer came (the entry's end, the limit, a failure).
    auto read = [&](int64_t count) {
        // want is capped by the room left under most; once bytes.size() reaches most, want is 0
        // and read reports false.
        const int64_t want = std::min<int64_t>(count, most - bytes.size());
        if (want <= 0)
            return false;
        const qsizetype at = bytes.size();
        // The buffer grows before the read and shrinks to what came, so bytes only ever holds
        // bytes actually read.
        bytes.resize(at + static_cast<qsizetype>(want));
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + at, static_cast<zip_uint64_t>(want));
        failed = got < 0;
        bytes.resize(at + static_cast<qsizetype>(std::max<zip_int64_t>(got, 0)));
        // True only when the full count was both allowed and delivered.
        return got == want && want == count;
    };
    if (read(kPngSignatureBytes) && bytes.startsWith(QByteArrayView(kPngSignature, kPngSignatureBytes))) {
        // Each pass reads a chunk's 8-byte header (length, type), then its data and 4-byte check,
        // e.g. an IHDR header of length 13 leads to read(17).
        while (read(8)) {
            const char* header = bytes.constData() + bytes.size() - 8;
            const bool last = std::memcmp(header + 4, "IEND", 4) == 0;
            // The length is widened before adding 4 so a length near 2^32 cannot wrap; once IEND's
            // data and check are in, the loop ends and nothing after it is inflated.
            if (!read(int64_t{BigEndian32(header)} + 4) || last)
                break;
        }
    }
    // Only a read error gives none; an entry cut short by its end or by the limit still returns
    // the bytes read so far.
    if (failed)
        return std::nullopt;
    return bytes;
}

// Why the character's images, each counted once, would take too much memory once decoded; empty
// when they would not. Found from the manifest alone, before any image is decoded.
std::string TooLargeOnceDecoded(const QJsonObject& root, int width, int height) {
    // A set, so a file named by many frames counts once; a frame with no "image" adds the empty
    // name.
    std::set<QString> images;
    for (const QJsonValue& av : root.value("animations").toArray())
        for (const QJsonValue& fv : av.toObject().value("frames").toArray())
            images.insert(fv.toObject().value("image").toString());
    // Width and height are at most kMostFrameSide here and the product is taken in 64 bits; e.g.
    // 63 images of 128×128 give 1,032,192 pixels, far under 16,777,216.
    const int64_t pixels = static_cast<int64_t>(images.size()) * width * height;
    if (pixels <= kMostCharacterPixels)
        return {};
    return "动画角色过大：" + std::to_string(images.size()) + " 幅 " + std::to_string(width) + "×" +
           std::to_string(height) + " 的画面共 " + std::to_string(pixels) + " 像素，超过了 " +
           std::to_string(kMostCharacterPixels) + " 像素的上限";
}

}  // namespace

// Keeps the four vectors parallel, one entry each per image at the same index; rawBytes_ is the
// running total ParseAcs checks against kMostCharacterBytes.
void AcsImages::Add(QByteArray png, QSize size) {
    rawBytes_ += png.size();
    png_.push_back(std::move(png));
    sizes_.push_back(size);
    images_.emplace_back();
    decoded_.push_back(false);
}

const QImage& AcsImages::operator[](size_t index) const {
    // decoded_ is set even when decoding fails, so a bad file is tried once and then stays a
    // transparent picture.
    if (!decoded_[index]) {
        QImage image = image::DecodePng(png_[index], sizes_[index]);
        if (!image.isNull()) {
            images_[index] = std::move(image);
        } else {
            // The fallback has the size the header gave, so drawing sees the same dimensions as
            // for a good frame.
            images_[index] = QImage(sizes_[index], QImage::Format_ARGB32_Premultiplied);
            images_[index].fill(Qt::transparent);
        }
        decoded_[index] = true;
    }
    return images_[index];
}

// A linear search lowercasing both sides each call; when two names differ only in case, the first
// in file order wins.
const AcsAnimation* AcsCharacter::Find(const std::string& animationName) const {
    const std::string key = Lower(animationName);
    for (const auto& a : animations)
        if (Lower(a.name) == key)
            return &a;
    return nullptr;
}

std::vector<std::string> AcsCharacter::AnimationNames() const {
    std::vector<std::string> names;
    for (const auto& a : animations) names.push_back(a.name);
    return names;
}

// Checks run cheapest first: JSON, name and positive size, the side bound, total decoded pixels
// from the manifest alone, then each image, so no image is fetched for a character refused on its
// manifest.
std::optional<AcsCharacter> ParseAcs(const QByteArray& manifest, const ImageSource& images,
                                     std::string* error) {
    QJsonParseError perr;
    QJsonDocument doc = QJsonDocument::fromJson(manifest, &perr);
    if (doc.isNull() || !doc.isObject()) {
        Fail(error, doc.isNull() ? "清单格式错误 (第 " + std::to_string(perr.offset) + " 字节处)"
                                 : std::string("清单格式错误 (不是对象)"));
        return std::nullopt;
    }
    QJsonObject root = doc.object();
    AcsCharacter c;
    c.name = root.value("name").toString().toStdString();
    // toInt gives 0 for a missing or non-integer value, which the check below refuses.
    c.width = root.value("width").toInt();
    c.height = root.value("height").toInt();
    c.speaking = root.value("speaking").toString().toStdString();
    if (c.name.empty() || c.width <= 0 || c.height <= 0) {
        Fail(error, "清单缺少名称或画面尺寸");
        return std::nullopt;
    }
    if (c.width > kMostFrameSide || c.height > kMostFrameSide) {
        Fail(error, "画面尺寸 " + std::to_string(c.width) + "×" + std::to_string(c.height) + " 超过了 " +
                        std::to_string(kMostFrameSide) + "×" + std::to_string(kMostFrameSide) + " 的上限");
        return std::nullopt;
    }
    if (const std::string why = TooLargeOnceDecoded(root, c.width, c.height); !why.empty()) {
        Fail(error, why);
        return std::nullopt;
    }
    // Maps a file name to its index in c.images, so a file used by many frames is fetched, checked
    // and stored once.
    std::map<std::string, int> imageIndex;
    for (const QJsonValue& av : root.value("animations").toArray()) {
        QJsonObject ao = av.toObject();
        AcsAnimation anim;
        anim.name = ao.value("name").toString().toStdString();
        anim.loop = ao.value("loop").toBool(false);
        if (anim.name.empty()) {
            Fail(error, "清单中有未命名的动画");
            return std::nullopt;
        }
        for (const QJsonValue& fv : ao.value("frames").toArray()) {
            QJsonObject fo = fv.toObject();
            std::string file = fo.value("image").toString().toStdString();
            auto it = imageIndex.find(file);
            if (it == imageIndex.end()) {
                std::optional<QByteArray> bytes = images(file);
                if (bytes) {
                    // Bytes after the last chunk are dropped before they count toward the byte
                    // bound.
                    bytes->truncate(PngLength(*bytes));
                    // The total includes earlier images; since LoadAcs reads one byte past the
                    // bound, a single entry longer than it still trips this check.
                    if (c.images.RawBytes() + bytes->size() > kMostCharacterBytes) {
                        Fail(error, "动画角色过大：画面文件超过了 " + std::to_string(kMostCharacterBytes) +
                                        " 字节的上限");
                        return std::nullopt;
                    }
                }
                // Only the PNG header is read here; the picture is decoded when first shown.
                const std::optional<QSize> size = bytes ? image::PngSize(*bytes) : std::nullopt;
                // A file that could not be fetched and one whose header cannot be read share one
                // reason.
                if (!size) {
                    Fail(error, "缺少或无法读取画面 " + file);
                    return std::nullopt;
                }
                if (size->width() != c.width || size->height() != c.height) {
                    Fail(error, "画面 " + file + " 的尺寸与清单不符");
                    return std::nullopt;
                }
                c.images.Add(std::move(*bytes), *size);
                it = imageIndex.emplace(file, static_cast<int>(c.images.size()) - 1).first;
            }
            // A missing duration is 100 ms and any value is raised to at least 10 ms, e.g. 0
            // becomes 10, so StepAnimation's loop always consumes time and cannot spin on a
            // looping animation.
            anim.frames.push_back({it->second, std::max(10, fo.value("duration").toInt(100))});
        }
        // Every kept animation has a frame, so later code may index frames.front().
        if (anim.frames.empty()) {
            Fail(error, "动画 " + anim.name + " 没有画面");
            return std::nullopt;
        }
        c.animations.push_back(std::move(anim));
    }
    // At least one animation is guaranteed, which CurrentImage relies on when there is no
    // "RestPose".
    if (c.animations.empty()) {
        Fail(error, "清单中没有动画");
        return std::nullopt;
    }
    return c;
}

std::optional<AcsCharacter> LoadAcs(const std::string& path, std::string* error) {
    // Opened as a regular file only, without waiting: a FIFO named like a character never stops
    // the start-up.
    const int fd = files::OpenRegularFile(path);
    if (fd < 0) {
        // ENOENT selects the missing-file reason; any other failure the unreadable one.
        Fail(error, std::string("无法打开文件 (") + (errno == ENOENT ? "文件不存在" : "文件无法读取") + ")");
        return std::nullopt;
    }
    int code = 0;
    // On success the archive takes over the descriptor and closes it with the archive.
    Archive zip(zip_fdopen(fd, ZIP_RDONLY, &code));
    if (!zip) {
        ::close(fd);  // the archive owns it only once open
        const std::string why =
            code == ZIP_ER_NOENT || code == ZIP_ER_OPEN ? "无法打开文件" : "不是有效的动画角色文件";
        Fail(error, why + " (" + ZipOpenReason(code) + ")");
        return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // Checked before reading so an oversized manifest is refused with its own reason; when stat
    // fails, ReadEntry below reports the manifest missing.
    if (zip_stat(zip.get(), kManifest, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > kMostManifestBytes) {
        Fail(error, "动画角色过大：清单超过了 " + std::to_string(kMostManifestBytes) + " 字节的上限");
        return std::nullopt;
    }
    std::optional<QByteArray> manifest = ReadEntry(zip.get(), kManifest);
    if (!manifest) {
        Fail(error, "不是有效的动画角色文件 (没有 manifest.json)");
        return std::nullopt;
    }
    // No one frame may pass the bound of them all: a longer one is cut off just past it.
    return ParseAcs(
        *manifest,
        [&](const std::string& name) { return ReadPngEntry(zip.get(), name, kMostCharacterBytes + 1); },
        error);
}

bool PackAcs(const std::string& folder, const std::string& outFile, std::string* error) {
    // Adds a slash unless the folder is empty or already ends in one, so names join as dir + name.
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    auto readFile = [&](const std::string& name) -> std::optional<QByteArray> {
        QFile f(QString::fromStdString(dir + name));
        // A name containing ".." reads as missing, so ParseAcs refuses the manifest with the
        // missing-image reason.
        if (name.find("..") != std::string::npos || !f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    };
    std::optional<QByteArray> manifest = readFile(kManifest);
    if (!manifest)
        return Fail(error, "无法读取 " + dir + kManifest);
    // Records each name ParseAcs fetches; the set also drops repeats and orders the archive's
    // entries by name.
    std::set<std::string> used;
    auto collect = [&](const std::string& name) {
        used.insert(name);
        return readFile(name);
    };
    if (!ParseAcs(*manifest, collect, error))
        return false;

    int code = 0;
    // ZIP_TRUNCATE replaces an existing file; libzip writes nothing until zip_close.
    Archive zip(zip_open(outFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!zip)
        return Fail(error, "无法写入 " + outFile);
    used.insert(kManifest);
    for (const std::string& name : used) {
        // A file source is read when the archive is closed, and whole (length -1), so trailing
        // bytes ParseAcs dropped are packed as well.
        zip_source_t* src = zip_source_file(zip.get(), (dir + name).c_str(), 0, -1);
        if (!src)
            return Fail(error, "无法读取 " + dir + name);
        // When zip_file_add fails the source stays with the caller, hence the free.
        if (zip_file_add(zip.get(), name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            return Fail(error, std::string("无法加入 ") + name + ": " + zip_strerror(zip.get()));
        }
    }
    // The archive is written here; on failure the Archive deleter discards it.
    if (zip_close(zip.get()) != 0)
        return Fail(error, std::string("无法写入 ") + outFile + ": " + zip_strerror(zip.get()));
    zip.release();  // closed and freed by zip_close
    return true;
}

}  // namespace agent
