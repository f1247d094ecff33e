#include "trainer/core/help_page.h"

#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QSize>
#include <QStringDecoder>

#include <cerrno>
#include <optional>

#include "platform/files/read_file.h"
#include "trainer/core/help_page_scan.h"

namespace trainer {
namespace {

std::string Path(const QUrl& url) {
    return url.toLocalFile().toStdString();
}

// Where a reference of the page leads: resolved against the page, without a fragment.
QUrl Resolve(const QUrl& page, const std::string& reference) {
    return page.resolved(QUrl(QString::fromStdString(reference))).adjusted(QUrl::RemoveFragment);
}

std::string Kb(std::uint64_t bytes) {
    return std::to_string(bytes / 1024) + " KB";
}

std::string Mb(std::uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

// The page's text as the view decodes it: by its byte-order mark or its declared charset, else
// as UTF-8.
std::string Decode(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return text.toStdString();
}

// The bytes of a data: URL.
QByteArray DataBytes(const QUrl& url) {
    const QByteArray whole = url.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = whole.indexOf(',');
    if (comma < 0)
        return {};
    const QByteArray payload = QByteArray::fromPercentEncoding(whole.mid(comma + 1));
    return whole.left(comma).endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

class Checker {
public:
    Checker(const QUrl& page, const HelpPageLimits& limits) : page_(page), limits_(limits) {}

    HelpPageCheck Run() {
        HelpPageCheck check;
        const files::FileBytes bytes = files::ReadFileBytes(Path(page_), limits_.mostBytes);
        if (!bytes) {
            check.problem = bytes.TooLarge() ? "帮助页 " + Path(page_) + " 太大（超过 " +
                                                   Kb(limits_.mostBytes) + "），不能显示。"
                                             : "无法读取帮助页 " + Path(page_) + "。";
            return check;
        }
        bytesRead_ = bytes->size();
        check.page = QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
        shape_ = ScanHelpPage(Decode(check.page));
        check.text = shape_.text;
        const std::string problem = Problem();
        if (!problem.empty()) {
            check.problem = "帮助页 " + Path(page_) + " 不能按网页显示：" + problem + "。" +
                            (check.text.empty() ? "" : "下面只显示它的文字。");
            check.page.clear();
            return check;
        }
        check.fits = true;
        return check;
    }

private:
    // What is past the limits, or "".
    std::string Problem() {
        if (std::string problem = ReadStyleSheets(); !problem.empty())
            return problem;
        const auto past = [](auto value, auto most) { return value > most; };
        const auto told = [](std::string what, auto value, auto most, const char* unit) {
            return what + " " + std::to_string(value) + " " + unit + "，最多 " + std::to_string(most) + " " +
                   unit;
        };
        if (past(shape_.deepestTables, limits_.deepestTables))
            return told("表格嵌套", shape_.deepestTables, limits_.deepestTables, "层");
        if (past(shape_.deepestNesting, limits_.deepestNesting))
            return told("标记嵌套", shape_.deepestNesting, limits_.deepestNesting, "层");
        if (past(shape_.elements, limits_.mostElements))
            return told("标记", shape_.elements, limits_.mostElements, "个");
        if (past(shape_.longestWord, limits_.longestWord))
            return told("一段无处断行的文字长", shape_.longestWord, limits_.longestWord, "个字符");
        if (past(shape_.pictures.size(), limits_.mostPictures))
            return told("图片", shape_.pictures.size(), limits_.mostPictures, "处");
        return MeasurePictures();
    }

    // Reads the style sheets the page loads, and those they import, for the pictures they show;
    // they count towards the page's bytes.
    std::string ReadStyleSheets() {
        QSet<QUrl> seen;
        for (size_t i = 0; i < shape_.styleSheets.size(); ++i) {
            const QUrl url = Resolve(page_, shape_.styleSheets[i]);
            if (!url.isLocalFile() || seen.contains(url))
                continue;
            seen.insert(url);
            const files::FileBytes css = files::ReadFileBytes(Path(url), limits_.mostBytes - bytesRead_);
            if (css.TooLarge())
                return "连同样式表超过 " + Kb(limits_.mostBytes);
            if (!css)
                continue;  // the view shows the page without it
            bytesRead_ += css->size();
            ScanStyleSheet(*css, shape_);
        }
        return {};
    }

    // Measures every different picture the page shows from here by its header.
    std::string MeasurePictures() {
        QSet<QUrl> seen;
        std::int64_t pixels = 0;
        for (const std::string& reference : shape_.pictures) {
            const QUrl url = Resolve(page_, reference);
            if (seen.contains(url))
                continue;
            seen.insert(url);
            std::optional<QSize> size;
            if (url.scheme() == QLatin1String("data")) {
                QByteArray bytes = DataBytes(url);
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                size = PictureSize(buffer);
            } else if (url.isLocalFile()) {
                std::string problem;
                size = FileSize(Path(url), problem);
                if (!problem.empty())
                    return problem;
            }
            if (size && !size->isValid())
                return "图片 " + reference + " 的大小无法得知";
            if (size)
                pixels += std::int64_t{size->width()} * size->height();
        }
        if (pixels > limits_.mostPixels)
            return "图片共 " + std::to_string(pixels / 10000) + " 万像素，最多 " +
                   std::to_string(limits_.mostPixels / 10000) + " 万像素";
        return {};
    }

    // The size of the picture in a file: nullopt when it is missing or is no picture, an invalid
    // size when it is a picture of unknown size. A file the view would wait on or that is too
    // large is a problem.
    std::optional<QSize> FileSize(const std::string& path, std::string& problem) {
        std::string why;
        const int fd = files::OpenRegularFile(path, &why);
        if (fd < 0) {
            // A missing or unreadable picture is left out by the view; a FIFO or device would
            // be waited on.
            if (errno == EINVAL)
                problem = "图片 " + path + " 不是普通文件";
            return std::nullopt;
        }
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return std::nullopt;
        }
        if (static_cast<std::uint64_t>(file.size()) > limits_.mostPictureBytes) {
            problem = "图片 " + path + " 大于 " + Mb(limits_.mostPictureBytes);
            return std::nullopt;
        }
        return PictureSize(file);
    }

    static std::optional<QSize> PictureSize(QIODevice& device) {
        QImageReader reader(&device);
        const QSize size = reader.size();
        if (size.isValid())
            return size;
        if (reader.canRead())
            return QSize();
        return std::nullopt;
    }

    QUrl page_;
    HelpPageLimits limits_;
    HelpPageShape shape_;
    std::uint64_t bytesRead_ = 0;
};

}  // namespace

HelpPageCheck CheckHelpPage(const QUrl& page, const HelpPageLimits& limits) {
    if (!page.isLocalFile()) {
        HelpPageCheck check;
        check.fits = true;
        return check;
    }
    return Checker(page.adjusted(QUrl::RemoveFragment), limits).Run();
}

}  // namespace trainer
