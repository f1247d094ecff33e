// Any help page: the pre-check ends, and what it counts holds together; and a page it lets
// through is parsed by Qt (in time libFuzzer watches) into a document whose tables hold no more
// cells than the pre-check counted, since the pre-check reads pages as Qt's parser does. (Its
// tables may nest deeper than the parser's elements do: Qt's importer can leave its cursor in a
// table it has closed. The document's own measure sees that.) What a page loads is read from a
// folder that is not there.
#include <QByteArray>
#include <QGuiApplication>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "trainer/help/help_document.h"
#include "trainer/help/help_page_limits.h"
#include "trainer/help/help_page_precheck.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = trainer::DecodeHelpPage(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const trainer::HelpPageOutline outline = trainer::OutlineHelpPage(html);
    const auto length = static_cast<size_t>(html.size());
    if (outline.elements > length || outline.deepestTables > outline.deepestNesting)
        __builtin_trap();
    if (static_cast<size_t>(outline.deepestNesting) > 3 * outline.elements)
        __builtin_trap();
    if (static_cast<size_t>(outline.text.size()) > length)
        __builtin_trap();
    const trainer::HelpPageLimits limits;
    if (!trainer::PrecheckProblem(outline, limits).empty())
        return 0;

    trainer::HelpDocument document(limits, outline, size);
    document.Load(QUrl::fromLocalFile(QStringLiteral("/nonexistent/help/page.html")), html);
    std::vector<QTextFrame*> frames{document.rootFrame()};
    std::uint64_t cells = 0;
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        for (QTextFrame* child : frame->childFrames()) {
            if (const auto* table = qobject_cast<QTextTable*>(child))
                cells +=
                    static_cast<std::uint64_t>(table->rows()) * static_cast<std::uint64_t>(table->columns());
            frames.push_back(child);
        }
    }
    if (cells > outline.tableCells)
        __builtin_trap();
    return 0;
}
