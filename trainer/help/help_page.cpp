/*
 * Turns a file: URL into either a parsed, measured document or a refusal the learner is told
 * about. The file is read once, bounded by mostBytes, then outlined and prechecked before Qt's
 * parser sees it, because parsing alone can be slow. Only then is a HelpDocument built and loaded,
 * which measures the layout and loads the pictures.
 */
#include "trainer/help/help_page.h"

#include <optional>

#include "platform/files/read_file.h"
#include "trainer/help/help_page_precheck.h"

namespace trainer {
namespace {

HelpPageCheck Refused(const std::string& path, const std::string& problem, const QString& text) {
    HelpPageCheck check;
    check.text = text.toStdString();
    // The note about showing only the text is added only when there is text to show.
    check.problem = "帮助页 " + path + " 不能按网页显示：" + problem + "。" +
                    (check.text.empty() ? "" : "下面只显示它的文字。");
    return check;
}

}  // namespace

HelpPageCheck CheckHelpPage(const QUrl& requested, const HelpPageLimits& limits) {
    // A fragment such as page.html#scores still names the same file.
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
    const QString html = DecodeHelpPage(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
    const HelpPageOutline outline = OutlineHelpPage(html);
    if (const std::string problem = PrecheckProblem(outline, limits); !problem.empty())
        return Refused(path, problem, outline.text);
    auto document = std::make_unique<HelpDocument>(limits, outline, bytes->size());
    if (const std::string problem = document->Load(page, html); !problem.empty())
        return Refused(path, problem, document->Text());
    check.fits = true;
    check.document = std::move(document);
    return check;
}

}  // namespace trainer
