#pragma once
// A help page as Qt's rich-text parser reads it, in a document of its own that nothing lays out
// until it has been measured, and that is then shown as it is. The document asks this program
// for everything it loads, while it is parsed (style sheets, background pictures) and when it is
// shown (pictures): each comes from a file read here once, bounded, and counted, or is left out
// (a missing picture shows as the view's own sign for one); nothing is read again, and no picture
// is decoded before its header has been read and counted against the limits. Pictures are told by
// their content and read by this program's own readers (platform/image/picture.h), never handed
// whole to a reader that might read more of them than their pictures take.
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTextDocument>
#include <QUrl>

#include <cstdint>
#include <string>

#include "trainer/help/help_page_limits.h"
#include "trainer/help/help_page_precheck.h"

namespace trainer {

class HelpDocument : public QTextDocument {
public:
    // outline is the page's pre-check; pageBytes the bytes of the page itself.
    HelpDocument(const HelpPageLimits& limits, const HelpPageOutline& outline, std::uint64_t pageBytes);

    // Parses the page (html, read from page) and measures what the parser made: what it loaded,
    // tables inside one another, the work of laying it out, its longest unbroken run of text,
    // its pictures. What is past the limits, or "" when it fits; then every picture it shows is
    // in the document, decoded.
    std::string Load(const QUrl& page, const QString& html);

    // The document's text: one line for each block, without pictures.
    QString Text() const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    struct Picture {
        QByteArray bytes;  // as read, until it is decoded
        QSize size;        // by its header; invalid when it is no picture
        QPixmap pixmap;    // once decoded
    };

    QVariant LoadStyleSheet(const QUrl& url);
    QVariant LoadBackground(const QUrl& url);
    // Reads and counts a picture once; nullptr when it is past the limits.
    Picture* Read(const QUrl& url);
    std::string MeasureLayout(QList<QUrl>& shown);
    void Decode(Picture& picture);
    void Fail(std::string problem);

    HelpPageLimits limits_;
    HelpPageOutline outline_;
    std::uint64_t bytesRead_;  // of the page and its style sheets
    std::uint64_t linkedSelectors_ = 0;
    std::uint64_t linkedCharacters_ = 0;
    bool linkedSiblingSelectors_ = false;
    QHash<QUrl, Picture> pictures_;  // every picture read, by the address the document asks for
    std::int64_t pixels_ = 0;
    std::uint64_t pictureBytes_ = 0;
    bool loading_ = false;  // while the parser reads the page
    std::string problem_;   // the first thing found past the limits
};

}  // namespace trainer
