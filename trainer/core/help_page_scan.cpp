/*
 * Measures an HTML help page in one forward pass over its tags and text, without building a
 * document. Scanner keeps a stack of open element names, applies the view's implied-parent and
 * auto-close rules to each start tag, and records depth, table depth, element count, the longest
 * unbreakable run, referenced pictures and style sheets, and the plain text into a HelpPageShape.
 * CSS from style elements and style attributes goes through ScanStyleSheet, which collects url()
 * and @import targets. Entities and UTF-8 are decoded here so that word lengths count code points,
 * not bytes.
 */
#include "trainer/core/help_page_scan.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <unordered_map>

#include "platform/basic/vb.h"

namespace trainer {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements the view never gives children.
bool IsEmpty(std::string_view name) {
    return OneOf(name, {"img", "hr", "br", "meta"});
}

// Elements laid out as blocks: each begins a line of the page's text.
bool IsBlock(std::string_view name) {
    return OneOf(
        name, {"address", "blockquote", "body",  "caption", "center", "dd",    "div", "dl",    "dt", "form",
               "h1",      "h2",         "h3",    "h4",      "h5",     "h6",    "hr",  "html",  "li", "ol",
               "p",       "pre",        "table", "tbody",   "td",     "tfoot", "th",  "thead", "tr", "ul"});
}

// Elements whose content is not shown as the page's text.
bool IsHidden(std::string_view name) {
    return OneOf(name, {"head", "script", "style", "title"});
}

// The elements an element may sit in directly; empty: any.
std::span<const std::string_view> Parents(std::string_view name) {
    // A dd goes under the innermost open dt or dl, a row under the innermost table or table
    // section, a cell under the innermost row, and a caption or section under the innermost table.
    static constexpr std::string_view kDd[] = {"dt", "dl"};
    static constexpr std::string_view kDt[] = {"dl"};
    static constexpr std::string_view kTr[] = {"table", "thead", "tbody", "tfoot"};
    static constexpr std::string_view kCell[] = {"tr"};
    static constexpr std::string_view kTablePart[] = {"table"};
    if (name == "dd")
        return kDd;
    if (name == "dt")
        return kDt;
    if (name == "tr")
        return kTr;
    if (name == "td" || name == "th")
        return kCell;
    if (name == "thead" || name == "tbody" || name == "tfoot" || name == "caption")
        return kTablePart;
    return {};
}

// Writes one code point as one to four UTF-8 bytes; for example U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr uint32_t kReplacement = 0xFFFD;

// The code point at text[pos] (UTF-8), moving pos past it; a byte that begins no character
// gives the replacement character.
uint32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // Continuation bytes that follow the lead: 110xxxxx has 1, 1110xxxx has 2, 11110xxx has 3; a
    // stray continuation byte or any other lead gets -1.
    const int more = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // A truncated sequence at the end of the text also gives the replacement, consuming only the
    // lead byte.
    if (more < 0 || pos + static_cast<size_t>(more) >= text.size()) {
        ++pos;
        return kReplacement;
    }
    // The mask keeps the lead's payload bits: 5, 4 or 3 of them. For E4 B8 AD: 4, then 0x138, then
    // 0x4E2D.
    uint32_t cp = lead & (0x3Fu >> more);
    for (size_t i = 1; i <= static_cast<size_t>(more); ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            // Only the lead is consumed, so the byte that broke the sequence is read again as the
            // start of its own character.
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += static_cast<size_t>(more) + 1;
    return cp;
}

// The character of the entity at text[pos] ('&'), moving pos past it; a '&' that begins no entity
// the view knows stands for itself.
uint32_t Entity(std::string_view text, size_t& pos) {
    struct Named {
        std::string_view name;
        uint32_t cp;
    };
    static constexpr Named kNamed[] = {
        {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
        {"nbsp", 0xA0},    {"copy", 0xA9},     {"reg", 0xAE},     {"middot", 0xB7},  {"times", 0xD7},
        {"ndash", 0x2013}, {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
        {"rdquo", 0x201D}, {"hellip", 0x2026}, {"laquo", 0xAB},   {"raquo", 0xBB},
    };
    size_t end = pos + 1;
    if (end < text.size() && text[end] == '#') {
        const bool hex = end + 1 < text.size() && (text[end + 1] == 'x' || text[end + 1] == 'X');
        end += hex ? 2 : 1;
        const size_t digits = end;
        uint32_t cp = 0;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            int d = c >= '0' && c <= '9' ? c - '0' : -1;
            if (hex && d < 0)
                d = c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0)
                break;
            cp = std::min<uint32_t>(cp * (hex ? 16 : 10) + static_cast<uint32_t>(d), 0x110000);
        }
        // "&#" or "&#x" with no digits is a bare '&'; the rest is then read as ordinary text.
        if (end == digits) {
            ++pos;
            return '&';
        }
        // The closing ';' is optional; "&#x41;" and "&#65" both give 'A'.
        pos = end < text.size() && text[end] == ';' ? end + 1 : end;
        return cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp;
    }
    // Reads up to eight letters; the whole run must equal a table name, case-sensitively, so
    // "&ampx" is a bare '&' followed by "ampx".
    while (end < text.size() && end - pos <= 8 &&
           ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z')))
        ++end;
    const std::string_view name = text.substr(pos + 1, end - pos - 1);
    for (const Named& n : kNamed) {
        if (n.name == name) {
            pos = end < text.size() && text[end] == ';' ? end + 1 : end;
            return n.cp;
        }
    }
    ++pos;
    return '&';
}

// Applied to attribute values; bytes other than '&' are copied as they are.
std::string DecodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        if (text[pos] == '&') {
            AppendUtf8(out, Entity(text, pos));
        } else {
            out += text[pos++];
        }
    }
    return out;
}

// Characters between which a line can break: blanks, and the ideographs, kana, hangul and
// full-width forms of East Asian text.
bool AllowsBreak(uint32_t cp) {
    // Ranges covered: CJK radicals through unified ideographs, Hangul syllables, compatibility
    // ideographs, half- and full-width forms, and every code point from U+20000 upward.
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\f' ||
           (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Walks a page the way the rich-text view reads it.
class Scanner {
public:
    explicit Scanner(std::string_view html) : html_(html) {}

    // Text before each '<' goes to Text, then Tag parses what follows the '<'.
    HelpPageShape Run() {
        while (pos_ < html_.size()) {
            const size_t lt = html_.find('<', pos_);
            Text(html_.substr(pos_, std::min(lt, html_.size()) - pos_));
            if (lt == std::string_view::npos)
                break;
            pos_ = lt + 1;
            Tag();
        }
        // Closing everything at the end also scans the CSS of a style element left unclosed.
        TruncateTo(0);
        // Drops the single newline left by a final block break.
        if (!shape_.text.empty() && shape_.text.back() == '\n')
            shape_.text.pop_back();
        return std::move(shape_);
    }

private:
    struct Attribute {
        std::string name;
        std::string value;
    };

    bool At(char c) const { return pos_ < html_.size() && html_[pos_] == c; }
    void SkipBlanks() {
        while (pos_ < html_.size() && IsBlank(html_[pos_])) ++pos_;
    }
    void SkipPast(std::string_view end) {
        const size_t at = html_.find(end, pos_);
        pos_ = at == std::string_view::npos ? html_.size() : at + end.size();
    }

    // A name or value: quoted, or up to a blank, '<', '=', '>' or "/>".
    std::string_view Word() {
        if (At('"') || At('\'')) {
            const char quote = html_[pos_++];
            const size_t start = pos_;
            // An unclosed quote takes the rest of the input as the value.
            const size_t end = std::min(html_.find(quote, start), html_.size());
            pos_ = std::min(end + 1, html_.size());
            return html_.substr(start, end - start);
        }
        const size_t start = pos_;
        while (pos_ < html_.size()) {
            const char c = html_[pos_];
            if (IsBlank(c) || c == '<' || c == '=' || c == '>' ||
                (c == '/' && pos_ + 1 < html_.size() && html_[pos_ + 1] == '>'))
                break;
            ++pos_;
        }
        return html_.substr(start, pos_ - start);
    }

    // After a '<': a comment or declaration, an end tag or a start tag.
    void Tag() {
        // Blanks after '<' are skipped, so "< div>" still opens a div.
        SkipBlanks();
        if (At('!')) {
            // An unterminated comment swallows the rest of the page; any other "<!" declaration
            // ends at the first '>'.
            if (html_.substr(pos_, 3) == "!--") {
                pos_ += 3;
                SkipPast("-->");
            } else {
                SkipPast(">");
            }
            return;
        }
        if (At('/')) {
            // "</ div>" closes nothing: the name must follow at once.
            ++pos_;
            const std::string name = vb::LCase(Word());
            // Anything between the end tag's name and its '>' is ignored.
            SkipPast(">");
            EndTag(name);
            return;
        }
        const std::string name = vb::LCase(Word());
        std::vector<Attribute> attributes;
        while (pos_ < html_.size()) {
            SkipBlanks();
            if (At('>') || At('/'))
                break;
            std::string key = vb::LCase(Word());
            if (key.empty())
                break;
            SkipBlanks();
            // An attribute with no value, such as "checked", gets "1".
            std::string value = "1";
            if (At('=')) {
                ++pos_;
                SkipBlanks();
                value = DecodeEntities(Word());
            }
            attributes.push_back({std::move(key), std::move(value)});
        }
        bool closed = false;
        // Any '/' between the last attribute and the '>' marks the element self-closed, as in "<br
        // />".
        for (; pos_ < html_.size() && html_[pos_] != '>'; ++pos_) closed |= html_[pos_] == '/';
        pos_ = std::min(pos_ + 1, html_.size());
        StartTag(name, attributes, closed);
    }

    // The innermost open element named one of names, or -1.
    long Nearest(std::span<const std::string_view> names) const {
        long found = -1;
        for (std::string_view name : names) {
            const auto it = at_.find(std::string(name));
            if (it != at_.end() && !it->second.empty())
                found = std::max(found, static_cast<long>(it->second.back()));
        }
        return found;
    }

    void StartTag(const std::string& name, const std::vector<Attribute>& attributes, bool closed) {
        // Only written start tags are counted; tables and rows pushed implicitly below add to
        // depth but not to elements.
        ++shape_.elements;
        // A cell outside a row is put into a table and row of its own, a row outside a table
        // into a table.
        static constexpr std::string_view kRow[] = {"tr"};
        static constexpr std::string_view kTable[] = {"table"};
        if ((name == "td" || name == "th") && Nearest(kRow) < 0) {
            Push("table");
            Push("tr");
        } else if (name == "tr" && Nearest(kTable) < 0) {
            Push("table");
        }
        long parent = static_cast<long>(open_.size()) - 1;
        if (name == "p") {
            // A paragraph closes the inline elements of a paragraph it follows.
            const long block = parent >= 0 ? nearestBlock_[static_cast<size_t>(parent)] : -1;
            if (block >= 0 && open_[static_cast<size_t>(block)] == "p")
                parent = block;
        }
        // A p or li directly inside one of the same name closes it and becomes its sibling; an li
        // inside a ul inside an li does not.
        if ((name == "p" || name == "li") && parent >= 0 && open_[static_cast<size_t>(parent)] == name)
            --parent;
        // With a parent list, the element attaches to the innermost allowed parent; if none is
        // open, parent is -1 and every open element is closed first. A body steps out of any open
        // head.
        if (const auto parents = Parents(name); !parents.empty()) {
            parent = Nearest(parents);
        } else if (name == "body") {
            while (parent >= 0 && open_[static_cast<size_t>(parent)] == "head") --parent;
        }
        // Closing the elements above the parent also scans any style text collected in them.
        TruncateTo(static_cast<size_t>(parent + 1));

        if (IsBlock(name) || name == "br")
            Break();
        for (const Attribute& a : attributes) {
            // A src or background that is only blanks is skipped; others are kept trimmed, with
            // entities already decoded.
            if ((a.name == "src" || a.name == "background") && !Trim(a.value).empty())
                shape_.pictures.push_back(std::string(Trim(a.value)));
            else if (a.name == "style")
                ScanStyleSheet(a.value, shape_);
        }
        // The first rel and href attributes are used; rel only has to contain "stylesheet" in any
        // case, so "alternate stylesheet" counts.
        if (name == "link") {
            const auto rel =
                std::find_if(attributes.begin(), attributes.end(), [](auto& a) { return a.name == "rel"; });
            const auto href =
                std::find_if(attributes.begin(), attributes.end(), [](auto& a) { return a.name == "href"; });
            if (rel != attributes.end() && href != attributes.end() &&
                vb::LCase(rel->value).find("stylesheet") != std::string::npos)
                shape_.styleSheets.push_back(std::string(Trim(href->value)));
        }
        // Elements that cannot have children are pushed and popped at once, so they still count
        // toward deepestNesting.
        Push(name);
        if (IsEmpty(name) || closed)
            TruncateTo(open_.size() - 1);
    }

    // Closes the innermost open element of that name along with everything opened inside it; an
    // end tag for a name that is not open changes nothing.
    void EndTag(const std::string& name) {
        if (name.empty())
            return;
        const auto it = at_.find(name);
        if (it == at_.end() || it->second.empty())
            return;  // nothing of that name is open
        TruncateTo(it->second.back());
        if (IsBlock(name))
            Break();
    }

    void Push(const std::string& name) {
        const size_t index = open_.size();
        open_.push_back(name);
        at_[name].push_back(index);
        // Each entry is its own index for a block, otherwise the entry of the element below it on
        // the stack, which is its parent.
        nearestBlock_.push_back(IsBlock(name) ? static_cast<long>(index)
                                : index > 0   ? nearestBlock_.back()
                                              : -1);
        // tables_ counts the tables open now, and deepestTables keeps its highest value.
        if (name == "table")
            shape_.deepestTables = std::max(shape_.deepestTables, ++tables_);
        if (IsHidden(name))
            ++hidden_;
        // Depth is the stack size right after the push.
        shape_.deepestNesting = std::max(shape_.deepestNesting, static_cast<int>(open_.size()));
    }

    void TruncateTo(size_t size) {
        while (open_.size() > size) {
            const std::string& name = open_.back();
            // The collected CSS is scanned once, when its style element closes, then cleared.
            if (name == "style") {
                ScanStyleSheet(style_, shape_);
                style_.clear();
            }
            if (name == "table")
                --tables_;
            if (IsHidden(name))
                --hidden_;
            at_[name].pop_back();
            open_.pop_back();
            nearestBlock_.pop_back();
        }
    }

    // Ends the current line of the page's text.
    void Break() {
        // Adds no leading newline and never two in a row; resetting blank_ keeps a blank before a
        // block from becoming a space at the start of a line.
        if (!shape_.text.empty() && shape_.text.back() != '\n')
            shape_.text += '\n';
        blank_ = false;
        word_ = 0;
    }

    void Text(std::string_view raw) {
        if (hidden_ > 0) {
            // Only text directly inside a style element is kept, as CSS; all other hidden text is
            // dropped.
            if (!open_.empty() && open_.back() == "style")
                style_ += raw;
            return;
        }
        for (size_t pos = 0; pos < raw.size();) {
            // A run of blanks becomes one space, written only before the next visible character
            // and never at the start of a line.
            if (IsBlank(raw[pos])) {
                blank_ = true;
                word_ = 0;
                ++pos;
                continue;
            }
            const uint32_t cp = raw[pos] == '&' ? Entity(raw, pos) : NextCodePoint(raw, pos);
            if (blank_ && !shape_.text.empty() && shape_.text.back() != '\n')
                shape_.text += ' ';
            blank_ = false;
            AppendUtf8(shape_.text, cp);
            // Counts code points since the last break point: in "abc中d", a, b and c give 3, 中
            // resets to 0, and d gives 1. A non-breaking space does not reset the count.
            word_ = AllowsBreak(cp) ? 0 : word_ + 1;
            shape_.longestWord = std::max(shape_.longestWord, word_);
        }
    }

    std::string_view html_;
    size_t pos_ = 0;
    HelpPageShape shape_;
    std::vector<std::string> open_;  // the open elements, outermost first
    // For each name, the positions in open_ where it is open, innermost last.
    std::unordered_map<std::string, std::vector<size_t>> at_;
    std::vector<long> nearestBlock_;  // for each open element, the innermost block at or around it
    // tables_ and hidden_ count the table and hidden elements on the stack now.
    int tables_ = 0;
    int hidden_ = 0;
    std::string style_;   // the text of the style element being read
    bool blank_ = false;  // blanks since the last character of text
    size_t word_ = 0;     // characters since the last place a line can break
};

// A CSS string or url() argument at css[pos], moving pos past it.
std::string_view CssValue(std::string_view css, size_t& pos, char end) {
    while (pos < css.size() && IsBlank(css[pos])) ++pos;
    // A quoted value runs to its matching quote; with an end character, everything up to and past
    // it is skipped, as in url("a.png" ).
    if (pos < css.size() && (css[pos] == '"' || css[pos] == '\'')) {
        const char quote = css[pos++];
        const size_t start = pos;
        const size_t stop = std::min(css.find(quote, start), css.size());
        pos = std::min(stop + 1, css.size());
        if (end != '\0') {
            const size_t close = css.find(end, pos);
            pos = close == std::string_view::npos ? css.size() : close + 1;
        }
        return css.substr(start, stop - start);
    }
    const size_t start = pos;
    // Unquoted, the value runs to the end character, or with '\0' (a bare @import) to a blank or
    // ';'; trimming makes url( a.png ) give "a.png".
    while (pos < css.size() && css[pos] != end && (end != '\0' || (!IsBlank(css[pos]) && css[pos] != ';')))
        ++pos;
    const std::string_view value = Trim(css.substr(start, pos - start));
    if (pos < css.size() && css[pos] == end)
        ++pos;
    return value;
}

// word must be lowercase; only ASCII letters of the text are folded.
bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
    if (text.size() - pos < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = text[pos + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

}  // namespace

HelpPageShape ScanHelpPage(std::string_view html) {
    return Scanner(html).Run();
}

// Matches "@import" and "url(" at every position of the text, in any case.
void ScanStyleSheet(std::string_view css, HelpPageShape& shape) {
    for (size_t pos = 0; pos < css.size();) {
        // Comments are skipped, so their url() values are not counted; an unterminated comment
        // ends the scan.
        if (css.substr(pos, 2) == "/*") {
            const size_t end = css.find("*/", pos + 2);
            pos = end == std::string_view::npos ? css.size() : end + 2;
        } else if (StartsWithNoCase(css, pos, "@import")) {
            pos += 7;
            while (pos < css.size() && IsBlank(css[pos])) ++pos;
            // Both @import "x.css" and @import url(x.css) are accepted.
            const bool url = StartsWithNoCase(css, pos, "url(");
            if (url)
                pos += 4;
            shape.styleSheets.push_back(std::string(CssValue(css, pos, url ? ')' : '\0')));
        } else if (StartsWithNoCase(css, pos, "url(")) {
            pos += 4;
            shape.pictures.push_back(std::string(CssValue(css, pos, ')')));
        } else {
            ++pos;
        }
    }
}

}  // namespace trainer
