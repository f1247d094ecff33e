/*
 * Decides whether a local help page can be shown as a page. The file is read up to
 * limits.mostBytes, decoded as the view would decode it, and outlined; an outline past any limit
 * is refused. Otherwise a HelpDocument loads the page and may refuse it too. A refusal carries a
 * message and, when there is any, the page's plain text to show instead; a page that passes comes
 * back with fits set and the loaded document.
 */
#include "trainer/core/help_page.h"

#include <QStringDecoder>

#include <optional>

#include "platform/files/read_file.h"
#include "trainer/core/help_page_precheck.h"

namespace trainer {
namespace {

// The page's text as the view decodes it: by its byte-order mark or its declared charset, else
// as UTF-8.
QString Decode(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // decoderForHtml picks the codec from a byte-order mark or a meta charset; an invalid decoder,
    // as for a charset Qt cannot convert, falls back to UTF-8.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder(bytes);
}

// What of the page would make the parser itself deep, slow or large, or "".
std::string Precheck(const HelpPageOutline& outline, const HelpPageLimits& limits) {
    // Checks run in this order and only the first limit passed is reported; an unfinished outline
    // counts as nesting too deep even within the depth limit.
    if (outline.deepestTables > limits.deepestTables)
        return PastLimit("表格嵌套", outline.deepestTables, limits.deepestTables, "层");
    if (outline.deepestNesting > limits.deepestNesting || outline.unfinished)
        return PastLimit("标记嵌套", outline.deepestNesting, limits.deepestNesting, "层");
    if (outline.elements > limits.mostElements)
        return PastLimit("标记", outline.elements, limits.mostElements, "个");
    if (outline.tableCells > limits.mostTableCells)
        return PastLimit("表格单元格", outline.tableCells, limits.mostTableCells, "个");
    if (const std::uint64_t work = outline.StyleWork(); work > limits.mostStyleWork)
        return PastLimit("样式表匹配", work, limits.mostStyleWork, "步");
    return {};
}

HelpPageCheck Refused(const std::string& path, const std::string& problem, const QString& text) {
    HelpPageCheck check;
    check.text = text.toStdString();
    check.problem = "帮助页 " + path + " 不能按网页显示：" + problem + "。" +
                    (check.text.empty() ? "" : "下面只显示它的文字。");
    return check;
}

}  // namespace

HelpPageCheck CheckHelpPage(const QUrl& requested, const HelpPageLimits& limits) {
    // Dropping the fragment makes a link to an anchor read the same file; a URL that is not a
    // local file gets only a problem, with fits left false.
    const QUrl page = requested.adjusted(QUrl::RemoveFragment);
    HelpPageCheck check;
    if (!page.isLocalFile()) {
        check.problem = "无法读取帮助页 " + page.toString().toStdString() + "。";
        return check;
    }
    const std::string path = page.toLocalFile().toStdString();
    const files::FileBytes bytes = files::ReadFileBytes(path, limits.mostBytes);
    if (!bytes) {
        check.problem = bytes.TooLarge() ? "帮助页 " + path + " 太大（超过 " + Kilobytes(limits.mostBytes) +
                                               "），不能显示。"
                                         : "无法读取帮助页 " + path + "。";
        return check;
    }
    const QString html = Decode(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
    const HelpPageOutline outline = OutlineHelpPage(html);
    if (const std::string problem = Precheck(outline, limits); !problem.empty())
        return Refused(path, problem, outline.text);
    auto document = std::make_unique<HelpDocument>(limits, outline, bytes->size());
    if (const std::string problem = document->Load(page, html); !problem.empty())
        return Refused(path, problem, document->Text());
    check.fits = true;
    check.document = std::move(document);
    return check;
}

}  // namespace trainer
