/*
 * Loads a help page into a QTextDocument while keeping the work and memory within HelpPageLimits.
 * Load parses the HTML with loading_ set, so loadResource sends linked style sheets and background
 * pictures through budgets that grow as they are read. Load then walks the frames to estimate
 * layout work, table depth, the longest unbreakable run and the number of picture places, and it
 * gathers each picture URL once. Every picture is read and counted before any is decoded and added
 * as a resource. Fail keeps only the first problem, each later step checks it, and once loading
 * ends no further resource is read.
 */
#include "trainer/help/help_document.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files/read_file.h"
#include "platform/image/picture.h"

namespace trainer {
namespace {

std::string Path(const QUrl& url) {
    return url.toLocalFile().toStdString();
}

// How the view shows a picture it cannot read.
QPixmap MissingPicture() {
    // The sign is built once on first use. When Qt's built-in icon is absent, a transparent 16 by
    // 16 pixmap is used instead.
    static const QPixmap missing = [] {
        QPixmap sign(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (sign.isNull()) {
            sign = QPixmap(16, 16);
            sign.fill(Qt::transparent);
        }
        return sign;
    }();
    return missing;
}

// The bytes of a data: URL.
QByteArray DataBytes(const QUrl& url) {
    // Without the scheme, the encoded URL is the media type, then a comma, then the payload. For
    // example, "data:text/plain,a%20b" gives "a b". A URL with no comma gives no bytes.
    const QByteArray whole = url.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = whole.indexOf(',');
    if (comma < 0)
        return {};
    const QByteArray payload = QByteArray::fromPercentEncoding(whole.mid(comma + 1));
    return whole.left(comma).endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

// The longest run of a block's text between two places where a line may break.
qsizetype LongestRun(const QString& text) {
    // Each run is the distance between two consecutive line-break opportunities, and the text
    // after the last one counts as a run too. For "ab cde" the breaks come after "ab ", so both
    // runs are 3 and the result is 3.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    qsizetype previous = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        longest = std::max(longest, at - previous);
        previous = at;
    }
    return std::max(longest, text.size() - previous);
}

}  // namespace

HelpDocument::HelpDocument(const HelpPageLimits& limits, const HelpPageOutline& outline,
                           std::uint64_t pageBytes)
    : limits_(limits), outline_(outline), bytesRead_(pageBytes) {
    // In this file the outline is used only through StyleWork and its counts, so the copied text
    // is emptied.
    outline_.text.clear();
}

// Only the first problem is kept, so Load reports the earliest limit that was passed even when
// later reads fail as well.
void HelpDocument::Fail(std::string problem) {
    if (problem_.empty())
        problem_ = std::move(problem);
}

std::string HelpDocument::Load(const QUrl& page, const QString& html) {
    // Relative picture and style sheet names resolve against the page's folder.
    const QUrl folder = page.adjusted(QUrl::RemoveFilename | QUrl::RemoveFragment);
    if (!folder.path().isEmpty())
        setBaseUrl(folder);
    setMetaInformation(QTextDocument::DocumentUrl, page.toString());
    // The flag is set only around setHtml, so only resources requested during parsing are read
    // from disk.
    loading_ = true;
    setHtml(html);
    loading_ = false;
    // Style sheets and background pictures can set the problem during parsing.
    if (!problem_.empty())
        return problem_;

    QList<QUrl> shown;
    if (std::string problem = MeasureLayout(shown); !problem.empty())
        return problem;
    // All pictures are read and counted before any is decoded, so a page whose pictures together
    // pass a limit has none of them decoded.
    for (const QUrl& url : shown)
        if (!Read(url))
            return problem_;
    for (const QUrl& url : shown) {
        // The entry exists because Read stored it on success.
        Picture& picture = pictures_[url];
        Decode(picture);
        // A picture that has no size or does not decode is shown as the missing-picture sign.
        addResource(QTextDocument::ImageResource, url,
                    picture.pixmap.isNull() ? MissingPicture() : picture.pixmap);
    }
    return {};
}

QString HelpDocument::Text() const {
    // Each image in the text stands as an object replacement character, which is removed. Every
    // line is then simplified and blank lines are dropped, so "  a  b \n\n c" becomes "a b\nc".
    QString text = toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines.join(u'\n');
}

std::string HelpDocument::MeasureLayout(QList<QUrl>& shown) {
    struct Frame {
        QTextFrame* frame;
        int tables;
    };
    // The walk is depth first on an explicit stack, and each frame carries the number of tables
    // that enclose it.
    std::vector<Frame> frames{{rootFrame(), 0}};
    int deepestTables = 0;
    std::uint64_t work = 0;
    qsizetype longest = 0;
    std::uint64_t places = 0;
    QSet<QUrl> seen;
    while (!frames.empty()) {
        const Frame at = frames.back();
        frames.pop_back();
        for (QTextFrame::iterator it = at.frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                const int tables = at.tables + (qobject_cast<QTextTable*>(child) ? 1 : 0);
                deepestTables = std::max(deepestTables, tables);
                frames.push_back({child, tables});
                continue;
            }
            const QTextBlock block = it.currentBlock();
            const QString text = block.text();
            std::uint64_t pieces = 0;
            for (QTextBlock::iterator piece = block.begin(); !piece.atEnd(); ++piece) {
                ++pieces;
                const QTextCharFormat format = piece.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                // One fragment can hold several adjacent images of the same format, so its length
                // counts each place.
                places += static_cast<std::uint64_t>(piece.fragment().length());
                const QUrl url = baseUrl().resolved(QUrl(format.toImageFormat().name()));
                // The seen set makes each URL listed once, in the order the page first shows it.
                if (!seen.contains(url)) {
                    seen.insert(url);
                    shown.append(url);
                }
            }
            // A table lays each of its cells out about twice, and a cell costs more than a
            // paragraph.
            const std::uint64_t weight = at.tables >= 60 ? kMostCount : std::uint64_t{1} << at.tables;
            const std::uint64_t cost = static_cast<std::uint64_t>(text.size()) + 32 +
                                       (at.tables > 0 ? 96 : 0) + pieces * pieces / 64;
            work = Plus(work, Times(weight, cost));
            longest = std::max(longest, LongestRun(text));
        }
    }
    // The limits are checked in this order, and the first one passed is the one reported.
    if (deepestTables > limits_.deepestTables)
        return PastLimit("表格嵌套", deepestTables, limits_.deepestTables, "层");
    if (work > limits_.mostLayoutWork)
        return PastLimit("排版量", work, limits_.mostLayoutWork, "字");
    if (static_cast<size_t>(longest) > limits_.longestWord)
        return PastLimit("一段无处断行的文字长", longest, limits_.longestWord, "个字符");
    if (places > limits_.mostPictures)
        return PastLimit("图片", places, limits_.mostPictures, "处");
    return {};
}

HelpDocument::Picture* HelpDocument::Read(const QUrl& url) {
    if (!problem_.empty())
        return nullptr;
    // A URL already read is neither read nor counted again, so a background picture that is also
    // shown counts once.
    if (const auto it = pictures_.find(url); it != pictures_.end())
        return &*it;
    Picture picture;
    const std::string name = url.isLocalFile() ? Path(url) : url.toString().toStdString();
    // Data URLs are read from the URL itself. Other non-local schemes get no bytes, no size and
    // therefore the missing-picture sign.
    if (url.scheme() == QLatin1String("data")) {
        picture.bytes = DataBytes(url);
    } else if (url.isLocalFile()) {
        // A missing local file leaves the bytes empty without failing.
        const files::FileBytes bytes = files::ReadFileBytes(Path(url), limits_.mostPictureBytes);
        if (bytes) {
            picture.bytes = QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
        } else if (bytes.TooLarge()) {
            Fail("图片 " + name + " 大于 " + Megabytes(limits_.mostPictureBytes));
            return nullptr;
        } else if (bytes.NotRegular()) {
            // A FIFO or a device where a picture should be; a missing file is left out.
            Fail("图片 " + name + " 不是普通文件");
            return nullptr;
        }
    }
    // Bytes from every picture, data URLs included, are counted before any decoding.
    pictureBytes_ += static_cast<std::uint64_t>(picture.bytes.size());
    if (pictureBytes_ > limits_.mostPictureBytesInAll) {
        Fail("图片文件共超过 " + Megabytes(limits_.mostPictureBytesInAll));
        return nullptr;
    }
    // Told by its content, and sized by this program's own reading of its header.
    if (const std::optional<QSize> size = image::PictureSize(picture.bytes))
        picture.size = *size;
    // Only a picture whose header gave a size adds to the pixel count.
    if (picture.size.isValid())
        pixels_ += std::int64_t{picture.size.width()} * picture.size.height();
    if (pixels_ > limits_.mostPixels) {
        // The message gives units of 10000 pixels: for example, two pictures of 1000 by 1000 add
        // 2000000 pixels, shown as 200.
        Fail("图片共 " + std::to_string(pixels_ / 10000) + " 万像素，最多 " +
             std::to_string(limits_.mostPixels / 10000) + " 万像素");
        return nullptr;
    }
    if (!picture.size.isValid())
        picture.bytes.clear();  // no picture: the view shows its sign for a missing one
    // A picture with no size is still stored, so a later Read of the same URL returns the stored
    // entry instead of counting its bytes again.
    return &*pictures_.insert(url, std::move(picture));
}

void HelpDocument::Decode(Picture& picture) {
    // A picture is decoded at most once, and one without bytes is never decoded.
    if (!picture.pixmap.isNull() || picture.bytes.isEmpty())
        return;
    // Only a picture of the size its header gave, and was counted, is decoded.
    const QImage decoded = image::DecodePicture(picture.bytes, picture.size);
    // A decoded image whose size differs from the counted header size is dropped. The bytes are
    // cleared either way, so Decode never runs twice on the same picture.
    if (decoded.size() == picture.size)
        picture.pixmap = QPixmap::fromImage(decoded);
    picture.bytes.clear();
}

QVariant HelpDocument::LoadStyleSheet(const QUrl& url) {
    const QByteArray none("");
    if (!url.isLocalFile() || !problem_.empty())
        return none;
    // The room is whatever is left of mostBytes after the page and earlier style sheets: with
    // mostBytes 100 and 70 bytes already read, a style sheet may take 30. It is 0 when the budget
    // is used up.
    const std::uint64_t room = limits_.mostBytes > bytesRead_ ? limits_.mostBytes - bytesRead_ : 0;
    const files::FileBytes bytes = files::ReadFileBytes(Path(url), room);
    if (!bytes) {
        // Only a style sheet that is too large fails the page; one that is missing or unreadable
        // is simply left out.
        if (bytes.TooLarge())
            Fail("连同样式表超过 " + Kilobytes(limits_.mostBytes));
        return none;  // the page shows without it
    }
    bytesRead_ += bytes->size();
    const QByteArray css(bytes->data(), static_cast<qsizetype>(bytes->size()));
    // The parser reads a style sheet's bytes as UTF-8.
    const QString text = QString::fromUtf8(css);
    const StyleSheetWeight weight = WeighStyleSheet(text);
    // The totals cover all linked style sheets together, and once a sheet sets the sibling flag it
    // stays set.
    linkedSelectors_ = Plus(linkedSelectors_, weight.selectors);
    linkedCharacters_ = Plus(linkedCharacters_, static_cast<std::uint64_t>(text.size()));
    linkedSiblingSelectors_ |= weight.siblingSelectors;
    const std::uint64_t work =
        outline_.StyleWork(linkedSelectors_, linkedCharacters_, linkedSiblingSelectors_);
    if (work > limits_.mostStyleWork) {
        Fail(PastLimit("样式表匹配", work, limits_.mostStyleWork, "步"));
        return none;
    }
    return css;
}

// The parser puts a background picture in place as it reads the page: it is decoded once its
// header is counted and all pictures so far are within the limits.
QVariant HelpDocument::LoadBackground(const QUrl& url) {
    Picture* picture = Read(url);
    if (!picture)
        return QByteArray("");
    Decode(*picture);
    if (picture->pixmap.isNull())
        return QByteArray("");
    return picture->pixmap;
}

QVariant HelpDocument::loadResource(int type, const QUrl& name) {
    // These branches are taken only while setHtml runs inside Load.
    if (loading_ && type == QTextDocument::StyleSheetResource)
        return LoadStyleSheet(name);
    if (loading_ && type == QTextDocument::ImageResource)
        return LoadBackground(name);
    // Once measured, nothing more is read: every picture the page shows is in the document
    // already, and anything else the view asks for is not there.
    if (type == QTextDocument::ImageResource)
        return MissingPicture();
    return QByteArray("");
}

}  // namespace trainer
