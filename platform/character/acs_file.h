#pragma once
// Character files (".acs"): a zip archive holding "manifest.json" and the PNG frames it names.
//
// manifest.json:
//   { "format": 1, "name": "XM", "width": 128, "height": 128, "speaking": "Speak",
//     "animations": [ { "name": "RestPose", "loop": false,
//                       "frames": [ { "image": "rest.png", "duration": 100 } ] } ] }
//
// Every frame image has the character's width and height. "speaking" names the animation that
// loops while the character talks.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace agent {

struct AcsFrame {
    int image = 0;  // index into AcsCharacter::images
    int durationMs = 100;
};

struct AcsAnimation {
    std::string name;
    bool loop = false;
    std::vector<AcsFrame> frames;
};

// The character's frame pictures, kept as the PNG files they came in (up to the end of each
// file's last chunk) and each decoded the first time it is asked for, so a character comes in
// without decoding frames it may never show.
class AcsImages {
public:
    size_t size() const { return png_.size(); }
    // The bytes of the PNG files kept.
    int64_t RawBytes() const { return rawBytes_; }
    bool empty() const { return png_.empty(); }
    // The picture (premultiplied ARGB), decoded on first use; it stays at the same address for
    // the character's life. A file that cannot be decoded shows as a transparent picture.
    const QImage& operator[](size_t index) const;
    bool IsDecoded(size_t index) const { return decoded_[index]; }

    // While the character is built: a PNG file of the given picture size.
    void Add(QByteArray png, QSize size);

private:
    std::vector<QByteArray> png_;
    std::vector<QSize> sizes_;
    mutable std::vector<QImage> images_;
    mutable std::vector<bool> decoded_;
    int64_t rawBytes_ = 0;
};

struct AcsCharacter {
    std::string name;
    int width = 0;
    int height = 0;
    std::string speaking;  // name of the talking loop ("" when the character has none)
    std::vector<AcsAnimation> animations;
    AcsImages images;

    // Looks an animation up by name, ignoring case; nullptr when there is none.
    const AcsAnimation* Find(const std::string& animationName) const;
    std::vector<std::string> AnimationNames() const;
};

// What one character may take, far above what the carried characters need (frames of 128 × 128,
// 63 images: about a million pixels, a manifest of 13 KB): each frame at most kMostFrameSide
// pixels a side, its images together at most kMostCharacterPixels pixels once decoded (64 MB),
// their PNG files together at most kMostCharacterBytes (as many bytes as the pixels take decoded:
// a PNG file is smaller than its pixels), its manifest at most kMostManifestBytes. A character
// past any of them is refused.
inline constexpr int kMostFrameSide = 1024;
inline constexpr int64_t kMostCharacterPixels = int64_t{16} << 20;
inline constexpr int64_t kMostCharacterBytes = kMostCharacterPixels * 4;
inline constexpr size_t kMostManifestBytes = 1 << 20;

// Reads a character file. On failure returns nothing and puts a short reason (in Chinese, fit for a
// message box) into *error.
std::optional<AcsCharacter> LoadAcs(const std::string& path, std::string* error);

// Builds a character from a manifest and an image source (the archive or a folder); shared by the
// loader and the packer's check. Whatever follows the end of a PNG file is dropped.
using ImageSource = std::function<std::optional<QByteArray>(const std::string& name)>;
std::optional<AcsCharacter> ParseAcs(const QByteArray& manifest, const ImageSource& images,
                                     std::string* error);

// Packs a folder holding manifest.json and its PNG frames into a character file. The manifest is
// checked first; only the files it names go into the archive.
bool PackAcs(const std::string& folder, const std::string& outFile, std::string* error);

}  // namespace agent
