#include "trainer/help/help_page_precheck.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace trainer {
namespace {

// How the parser lays each element out, and the elements its rules name.
enum class Mode { Block, Inline, Table, None };
enum class Element {
    Unknown,
    Other,
    Body,
    P,
    Li,
    Dl,
    Dt,
    Dd,
    Table,
    Tr,
    Td,
    Th,
    Thead,
    Tbody,
    Tfoot,
    Caption,
    Head,
    Img,
    Hr,
    Br,
    Meta,
    Style
};

struct Known {
    Element id;
    Mode mode;
};

// The elements the parser knows ("qt" is its name for body).
const QHash<QString, Known>& KnownElements() {
    static const QHash<QString, Known> known = [] {
        QHash<QString, Known> k;
        for (const char* name :
             {"a",    "address", "b",    "big",   "cite", "code",   "dfn", "em",  "font", "html", "i",  "kbd",
              "nobr", "s",       "samp", "small", "span", "strong", "sub", "sup", "tt",   "u",    "var"})
            k.insert(QLatin1String(name), {Element::Other, Mode::Inline});
        for (const char* name :
             {"blockquote", "center", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "pre", "ul"})
            k.insert(QLatin1String(name), {Element::Other, Mode::Block});
        for (const char* name : {"link", "script", "title"})
            k.insert(QLatin1String(name), {Element::Other, Mode::None});
        k.insert(QStringLiteral("body"), {Element::Body, Mode::Block});
        k.insert(QStringLiteral("qt"), {Element::Body, Mode::Block});
        k.insert(QStringLiteral("p"), {Element::P, Mode::Block});
        k.insert(QStringLiteral("li"), {Element::Li, Mode::Block});
        k.insert(QStringLiteral("dl"), {Element::Dl, Mode::Block});
        k.insert(QStringLiteral("dt"), {Element::Dt, Mode::Block});
        k.insert(QStringLiteral("dd"), {Element::Dd, Mode::Block});
        k.insert(QStringLiteral("caption"), {Element::Caption, Mode::Block});
        k.insert(QStringLiteral("td"), {Element::Td, Mode::Block});
        k.insert(QStringLiteral("th"), {Element::Th, Mode::Block});
        k.insert(QStringLiteral("hr"), {Element::Hr, Mode::Block});
        k.insert(QStringLiteral("table"), {Element::Table, Mode::Table});
        k.insert(QStringLiteral("tr"), {Element::Tr, Mode::Table});
        k.insert(QStringLiteral("thead"), {Element::Thead, Mode::Table});
        k.insert(QStringLiteral("tbody"), {Element::Tbody, Mode::Table});
        k.insert(QStringLiteral("tfoot"), {Element::Tfoot, Mode::Table});
        k.insert(QStringLiteral("img"), {Element::Img, Mode::Inline});
        k.insert(QStringLiteral("br"), {Element::Br, Mode::Inline});
        k.insert(QStringLiteral("head"), {Element::Head, Mode::None});
        k.insert(QStringLiteral("meta"), {Element::Meta, Mode::None});
        k.insert(QStringLiteral("style"), {Element::Style, Mode::None});
        return k;
    }();
    return known;
}

bool MayNotHaveChildren(Element id) {
    return id == Element::Img || id == Element::Hr || id == Element::Br || id == Element::Meta;
}

// What the parser makes of an entity ("amp", "#97", "#x61" ...), asked of the parser itself: the
// characters, or a null string when it leaves the '&' as written. An entity with a '"' or '&' in
// it is none (no name has one, no number reads one).
class Entities {
public:
    QString Decode(QStringView entity) {
        if (entity.contains(u'"') || entity.contains(u'&'))
            return {};
        const QString key = entity.toString();
        if (const auto it = known_.constFind(key); it != known_.constEnd())
            return *it;
        // A link's target is read as the parser reads any quoted value and kept as it is.
        const QString written = u'&' + key + u';';
        QTextDocument probe;
        probe.setHtml(QStringLiteral("<a href=\"") + written + QStringLiteral("\">x</a>"));
        QString decoded;
        for (QTextBlock::iterator it = probe.begin().begin(); !it.atEnd(); ++it) {
            decoded = it.fragment().charFormat().anchorHref();
            break;
        }
        if (decoded == written)
            decoded = QString();
        else if (decoded.isNull())
            decoded = QLatin1String("");
        known_.insert(key, decoded);
        return decoded;
    }

private:
    QHash<QString, QString> known_;
};

struct Node {
    QString tag;  // as the parser lower-cases it; empty for a run of text
    Element id = Element::Unknown;
    Mode mode = Mode::Inline;
    int parent = 0;
    int depth = 0;   // elements around it and itself
    int tables = 0;  // tables around it and itself
    int childCount = 0;
    std::vector<int> children;  // kept for tables, their parts and rows
    qsizetype textLength = 0;
    bool textBlank = true;  // its text has no character other than space characters
    int colSpan = 1;
    std::int64_t rowSpan = 1;
    // What one match step costs at it, without and with a look at its earlier siblings, and the
    // sums up and up again through the elements around it.
    std::uint64_t step = 1, stepWithSiblings = 1;
    std::uint64_t walk = 0, walkWithSiblings = 0, walks = 0, walksWithSiblings = 0;
    std::vector<int>* named = nullptr;  // where elements of its name are found, once it is on the chain
    // Of a style element's text: the marks that may begin a selector, and any sibling mark.
    std::uint64_t styleMarks = 0;
    bool styleSiblings = false;
};

bool KeepsChildren(Element id) {
    return id == Element::Table || id == Element::Thead || id == Element::Tbody || id == Element::Tfoot ||
           id == Element::Tr;
}

using Attributes = std::vector<std::pair<QString, QString>>;

// Qt's HTML parser, following only what decides the shape of what it builds. The parser walks
// up through the elements around the current one for each element it places; here the current
// one and those around it are kept as a stack, indexed by name, so each step takes about the
// same time however deep the page.
class Outliner {
public:
    explicit Outliner(const QString& html) : txt_(html), len_(html.size()) {
        nodes_.emplace_back();
        chain_.push_back(0);
        innermostBlock_.push_back(-1);
        innermostNotHead_.push_back(0);
    }

    HelpPageOutline Run() {
        while (pos_ < len_) {
            const QChar c = txt_.at(pos_++);
            if (c == u'<')
                Tag();
            else if (c == u'&')
                AppendText(Entity());
            else
                AppendText(QStringView(&c, 1));
        }
        CountTableCells();
        while (outline_.text.endsWith(u'\n')) outline_.text.chop(1);
        return std::move(outline_);
    }

private:
    Node& At(int index) { return nodes_[static_cast<size_t>(index)]; }
    const Node& At(int index) const { return nodes_[static_cast<size_t>(index)]; }
    int Last() const { return static_cast<int>(nodes_.size()) - 1; }
    int Current() const { return chain_.back(); }
    bool HasPrefix(QChar c, qsizetype ahead = 0) const {
        return pos_ + ahead < len_ && txt_.at(pos_ + ahead) == c;
    }
    void EatSpace() {
        while (pos_ < len_ && txt_.at(pos_).isSpace() && txt_.at(pos_) != QChar::ParagraphSeparator) ++pos_;
    }

    // After a '&': the entity's characters, or the '&' itself, leaving pos_ after what it took.
    QString Entity() {
        const qsizetype recover = pos_;
        qsizetype length = 0;
        bool broken = false;
        while (pos_ < len_) {
            const QChar c = txt_.at(pos_++);
            if (c.isSpace() || pos_ - recover > 9) {
                broken = true;
                break;
            }
            if (c == u';')
                break;
            ++length;
        }
        if (!broken && length > 0) {
            QString decoded = entities_.Decode(QStringView(txt_).mid(recover, length));
            if (!decoded.isNull())
                return decoded;
        }
        pos_ = recover;
        return QStringLiteral("&");
    }

    // A name or value: double-quoted (entities decoded), single-quoted (as written), or up to a
    // space character, '<', '=', '>' or "/>" (entities decoded).
    QString Word() {
        QString word;
        if (HasPrefix(u'"')) {
            ++pos_;
            while (pos_ < len_) {
                const QChar c = txt_.at(pos_++);
                if (c == u'"')
                    break;
                if (c == u'&')
                    word += Entity();
                else
                    word += c;
            }
        } else if (HasPrefix(u'\'')) {
            ++pos_;
            while (pos_ < len_) {
                const QChar c = txt_.at(pos_++);
                if (c == u'\'' && txt_.at(pos_ - 2) != u'\\')
                    break;
                word += c;
            }
        } else {
            while (pos_ < len_) {
                const QChar c = txt_.at(pos_++);
                if (c == u'>' || (c == u'/' && HasPrefix(u'>')) || c == u'<' || c == u'=' || c.isSpace()) {
                    --pos_;
                    break;
                }
                if (c == u'&')
                    word += Entity();
                else
                    word += c;
            }
        }
        return word;
    }

    Attributes ReadAttributes() {
        Attributes attributes;
        while (pos_ < len_) {
            EatSpace();
            if (HasPrefix(u'>') || HasPrefix(u'/'))
                break;
            QString key = Word().toLower();
            QString value = QStringLiteral("1");
            if (key.isEmpty())
                break;
            EatSpace();
            if (HasPrefix(u'=')) {
                ++pos_;
                EatSpace();
                value = Word();
            }
            if (value.isEmpty())
                continue;
            attributes.emplace_back(std::move(key), std::move(value));
        }
        return attributes;
    }

    // After a '<'.
    void Tag() {
        EatSpace();
        if (HasPrefix(u'!')) {
            Declaration();
            // The parser keeps the blanks after a comment where blanks are kept (by the page's
            // styles too); dropping them lets it reuse more nodes, which nests more.
            EatSpace();
            return;
        }
        if (HasPrefix(u'/')) {
            if (At(Last()).id == Element::Style)
                StyleSheetRead(At(Last()));
            CloseTag();
            return;
        }
        // Under the current element, or the one around the current run of text.
        const int current = Current();
        NewNode(current != 0 && At(current).tag.isEmpty() ? At(current).parent : current);
        ++outline_.elements;
        Node& named = nodes_.back();
        named.tag = Word().toLower();
        if (const auto it = KnownElements().constFind(named.tag); it != KnownElements().constEnd()) {
            named.id = it->id;
            named.mode = it->mode;
        } else {
            named.id = Element::Unknown;
        }
        Attributes attributes;
        if (pos_ < len_ && txt_.at(pos_).isSpace())
            attributes = ReadAttributes();
        const int node = ResolveParent();
        ResolveNode(node);
        ApplyAttributes(node, attributes);
        Push(node);
        Measure(node);

        bool closed = false;
        while (pos_ < len_ && txt_.at(pos_) != u'>') {
            if (txt_.at(pos_) == u'/')
                closed = true;
            ++pos_;
        }
        ++pos_;
        if (MayNotHaveChildren(At(node).id) || closed)
            NewTextNode(At(node).parent);
    }

    void CloseTag() {
        ++pos_;
        const QString tag = Word().toLower().trimmed();
        while (pos_ < len_)
            if (txt_.at(pos_++) == u'>')
                break;
        const int last = Last();
        int match = 0;
        if (last > 0 && At(last - 1).tag == tag && MayNotHaveChildren(At(last - 1).id))
            match = last - 1;
        else if (tag.isEmpty())
            match = At(last).tag.isEmpty() ? last : 0;
        else
            match = Innermost(tag, At(last).depth);
        if (match == 0)
            return;
        if (At(match).mode == Mode::Block || At(match).mode == Mode::Table)
            NewLine();
        NewTextNode(At(match).parent);
    }

    // After "<": a comment or other "<!...>".
    void Declaration() {
        ++pos_;
        if (HasPrefix(u'-') && HasPrefix(u'-', 1)) {
            pos_ += 2;
            const qsizetype end = txt_.indexOf(QLatin1String("-->"), pos_);
            pos_ = end >= 0 ? end + 3 : len_;
        } else {
            while (pos_ < len_)
                if (txt_.at(pos_++) == u'>')
                    break;
        }
    }

    // A node for what follows, under parent, which becomes the current element. The parser
    // reuses the last node when it is a run of text that is empty or a single blank (after a
    // close tag in a pre element, a line feed it drops); reusing keeps how that node was laid
    // out.
    int NewNode(int parent) {
        Node& last = nodes_.back();
        if (nodes_.size() > 1 && last.tag.isEmpty() && last.textBlank && last.textLength <= 2) {
            last.id = Element::Unknown;
            last.textLength = 0;
            last.textBlank = true;
            last.styleMarks = 0;
            last.styleSiblings = false;
        } else {
            nodes_.emplace_back();
        }
        nodes_.back().parent = parent;
        MoveTo(parent);
        return Last();
    }

    // Makes an element the current one. It is the current one or around it, except after the
    // close tag of an element that has no children, which the parser takes to the element that
    // was around that one, wherever the current one is. Going back to a far element again and
    // again would take time that grows with the square of the nesting; a page past these steps
    // nests thousands deep, and is looked at no further.
    void MoveTo(int element) {
        std::vector<int> outside;
        int at = element;
        while (At(at).depth >= static_cast<int>(chain_.size()) ||
               chain_[static_cast<size_t>(At(at).depth)] != at) {
            outside.push_back(at);
            at = At(at).parent;
        }
        Truncate(At(at).depth + 1);
        for (auto it = outside.rbegin(); it != outside.rend(); ++it) Push(*it);
        constexpr size_t kMostStepsBack = size_t{1} << 22;
        stepsBack_ += outside.size();
        if (stepsBack_ > kMostStepsBack) {
            outline_.unfinished = true;
            pos_ = len_;
        }
    }

    // The run of text that follows a close tag or an element that has no children.
    void NewTextNode(int parent) {
        const int text = NewNode(parent);
        ResolveNode(text);
        Place(text, 0);
        Push(text);
    }

    // Inserts an element the parser adds (a table or row it was not given) before the last node.
    int Insert(Element id, const char* tag, int parent) {
        nodes_.insert(nodes_.end() - 1, Node{});
        const int at = Last() - 1;
        Node& n = At(at);
        n.id = id;
        n.tag = QLatin1String(tag);
        n.parent = parent;
        // Its parent is told of a row it adds, not of a table (the parser's own way).
        Place(at, At(parent).childCount);
        Push(at);
        return at;
    }

    Element Id(int p) const { return At(p).id; }

    // The innermost element named tag at or around the current element at depth, or 0.
    int Innermost(const QString& tag, int depth) const {
        const auto it = onChain_.find(tag);
        if (it == onChain_.end())
            return 0;
        const std::vector<int>& depths = it->second;
        const auto after = std::upper_bound(depths.begin(), depths.end(), depth);
        return after == depths.begin() ? 0 : chain_[static_cast<size_t>(*(after - 1))];
    }

    int ResolveParent() {
        const Element id = At(Last()).id;
        const int given = At(Last()).parent;
        int p = given;
        if (id == Element::Td && Innermost(QStringLiteral("tr"), At(p).depth) == 0) {
            const int table = Insert(Element::Table, "table", p);
            const int row = Insert(Element::Tr, "tr", table);
            At(table).children.push_back(row);
            ++At(table).childCount;
            p = row;
        }
        if (id == Element::Tr && Innermost(QStringLiteral("table"), At(p).depth) == 0)
            p = Insert(Element::Table, "table", p);
        // The inserted elements come before the new one.
        const int node = Last();
        if (Id(node) == Element::P) {
            const int block = innermostBlock_[static_cast<size_t>(At(p).depth)];
            p = block > 0 && Id(chain_[static_cast<size_t>(block)]) == Element::P
                    ? chain_[static_cast<size_t>(block)]
                    : given;
        }
        if (Id(node) == Id(p) && (Id(node) == Element::P || Id(node) == Element::Li))
            p = At(p).parent;
        p = AllowedParent(Id(node), p);
        Node& n = At(node);
        n.parent = p;
        Node& parent = At(p);
        if (KeepsChildren(parent.id))
            parent.children.push_back(node);
        ++parent.childCount;
        Truncate(parent.depth + 1);
        return node;
    }

    // The element at or around p where an element of id may sit, or the document itself.
    int AllowedParent(Element id, int p) const {
        const int depth = At(p).depth;
        switch (id) {
            case Element::Dd:
            case Element::Dt:
                return Innermost(QStringLiteral("dl"), depth);
            case Element::Tr:
                return std::max(
                    {Innermost(QStringLiteral("table"), depth), Innermost(QStringLiteral("thead"), depth),
                     Innermost(QStringLiteral("tbody"), depth), Innermost(QStringLiteral("tfoot"), depth)},
                    [this](int a, int b) { return At(a).depth < At(b).depth; });
            case Element::Td:
            case Element::Th:
                return Innermost(QStringLiteral("tr"), depth);
            case Element::Thead:
            case Element::Tbody:
            case Element::Tfoot:
            case Element::Caption:
                return Innermost(QStringLiteral("table"), depth);
            case Element::Body:
                return chain_[static_cast<size_t>(innermostNotHead_[static_cast<size_t>(depth)])];
            default:
                return p;
        }
    }

    // Makes a node the current element, or the current run of text, inside the chain to its
    // parent.
    void Push(int index) {
        Node& n = At(index);
        const int depth = static_cast<int>(chain_.size());
        n.depth = depth;
        n.tables = At(n.parent).tables + (n.id == Element::Table ? 1 : 0);
        chain_.push_back(index);
        if (!n.tag.isEmpty())
            (n.named ? n.named : n.named = &onChain_[n.tag])->push_back(depth);
        innermostBlock_.push_back(n.mode == Mode::Block ? depth : innermostBlock_.back());
        innermostNotHead_.push_back(n.id != Element::Head ? depth : innermostNotHead_.back());
    }

    void Truncate(int size) {
        while (static_cast<int>(chain_.size()) > size) {
            const Node& n = At(chain_.back());
            if (!n.tag.isEmpty())
                n.named->pop_back();
            chain_.pop_back();
            innermostBlock_.pop_back();
            innermostNotHead_.pop_back();
        }
    }

    // Sets the match steps up to a node from where it sits.
    void Place(int index, int siblingsBefore) {
        Node& n = At(index);
        const Node& parent = At(n.parent);
        const auto before = static_cast<std::uint64_t>(std::max(siblingsBefore, 0));
        n.stepWithSiblings = Plus(n.step, Times(before, before));
        n.walk = Plus(parent.walk, n.step);
        n.walkWithSiblings = Plus(parent.walkWithSiblings, n.stepWithSiblings);
        n.walks = Plus(parent.walks, n.walk);
        n.walksWithSiblings = Plus(parent.walksWithSiblings, n.walkWithSiblings);
    }

    void ResolveNode(int index) {
        Node& n = At(index);
        if (At(n.parent).mode == Mode::None)
            n.mode = Mode::None;
    }

    void ApplyAttributes(int index, const Attributes& attributes) {
        Node& n = At(index);
        std::uint64_t characters = 0;
        for (const auto& [key, value] : attributes) {
            characters += static_cast<std::uint64_t>(key.size() + value.size());
            bool ok = false;
            if ((n.id == Element::Td || n.id == Element::Th) && key == QLatin1String("colspan")) {
                const int span = value.toInt(&ok);
                if (ok)
                    n.colSpan = std::clamp(span, 1, 20480);
            } else if ((n.id == Element::Td || n.id == Element::Th) && key == QLatin1String("rowspan")) {
                const int span = value.toInt(&ok);
                if (ok)
                    n.rowSpan = std::max(span, 1);
            }
            if (key == QLatin1String("style"))
                outline_.styleCharacters =
                    Plus(outline_.styleCharacters, static_cast<std::uint64_t>(value.size()));
        }
        // Reading an attribute looks through the element's attributes and splits the value.
        n.step = 1 + attributes.size() + characters / 4;
        Place(index, At(n.parent).childCount - 1);
    }

    // A start tag's element, once placed.
    void Measure(int index) {
        const Node& n = At(index);
        outline_.deepestNesting = std::max(outline_.deepestNesting, n.depth);
        outline_.deepestTables = std::max(outline_.deepestTables, n.tables);
        outline_.matchSteps = Plus(outline_.matchSteps, n.walks);
        outline_.matchStepsWithSiblings = Plus(outline_.matchStepsWithSiblings, n.walksWithSiblings);
        if (n.mode == Mode::Block || n.mode == Mode::Table || n.id == Element::Br)
            NewLine();
    }

    // The parser reads a style element's text as a style sheet, all of it each time.
    void StyleSheetRead(const Node& style) {
        outline_.selectors = Plus(outline_.selectors, 1 + style.styleMarks);
        outline_.styleCharacters =
            Plus(outline_.styleCharacters, static_cast<std::uint64_t>(style.textLength));
        outline_.siblingSelectors |= style.styleSiblings;
    }

    void AppendText(QStringView text) {
        Node& last = nodes_.back();
        last.textLength += text.size();
        for (QChar c : text) {
            last.textBlank &= c.isSpace();
            if (last.id == Element::Style) {
                if (c == u'{' || c == u',')
                    ++last.styleMarks;
                last.styleSiblings |= c == u'+' || c == u'~';
            }
            if (last.mode != Mode::None)
                Show(c);
        }
    }

    void Show(QChar c) {
        if (c.isSpace()) {
            blank_ = true;
            return;
        }
        if (blank_ && !outline_.text.isEmpty() && !outline_.text.endsWith(u'\n'))
            outline_.text += u' ';
        blank_ = false;
        outline_.text += c;
    }

    void NewLine() {
        if (!outline_.text.isEmpty() && !outline_.text.endsWith(u'\n'))
            outline_.text += u'\n';
        blank_ = false;
    }

    // The cells the parser's importer makes for every table: its rows (those in the table, and
    // in its head, body and foot), each as wide as its cells' spans and the spans from rows
    // above, and the cells it merges.
    void CountTableCells() {
        // Wider than this, a table is past any bound at once.
        constexpr std::int64_t kWidest = 1 << 16;
        struct Span {
            std::int64_t row = 0, col = 0, rows = 1, cols = 1;
        };
        for (const Node& table : nodes_) {
            if (table.id != Element::Table)
                continue;
            std::vector<int> rows;
            for (int child : table.children) {
                const Element id = Id(child);
                if (id == Element::Tr) {
                    rows.push_back(child);
                } else if (id == Element::Thead || id == Element::Tbody || id == Element::Tfoot) {
                    for (int row : nodes_[static_cast<size_t>(child)].children)
                        if (Id(row) == Element::Tr)
                            rows.push_back(row);
                }
            }
            std::vector<Span> spans;
            std::vector<Span> spanAtColumn;
            std::int64_t columns = 0;
            bool wide = false;
            for (size_t r = 0; r < rows.size() && !wide; ++r) {
                const auto row = static_cast<std::int64_t>(r);
                std::int64_t cols = 0;
                for (int cell : nodes_[static_cast<size_t>(rows[r])].children) {
                    if (Id(cell) != Element::Td && Id(cell) != Element::Th)
                        continue;
                    while (cols < static_cast<std::int64_t>(spanAtColumn.size())) {
                        const Span& above = spanAtColumn[static_cast<size_t>(cols)];
                        if (above.row + above.rows <= row)
                            break;
                        cols += above.cols;
                    }
                    const Node& c = nodes_[static_cast<size_t>(cell)];
                    const Span span{row, cols, c.rowSpan, c.colSpan};
                    cols += c.colSpan;
                    if (cols > kWidest) {
                        wide = true;
                        break;
                    }
                    if (span.rows > 1 || span.cols > 1)
                        spans.push_back(span);
                    if (static_cast<std::int64_t>(spanAtColumn.size()) < cols)
                        spanAtColumn.resize(static_cast<size_t>(cols));
                    for (std::int64_t i = span.col; i < cols; ++i)
                        spanAtColumn[static_cast<size_t>(i)] = span;
                }
                columns = std::max(columns, cols);
            }
            if (wide) {
                outline_.tableCells = kMostCount;
                return;
            }
            const auto height = static_cast<std::int64_t>(rows.size());
            if (height == 0 || columns == 0)
                continue;
            std::uint64_t cells =
                Times(static_cast<std::uint64_t>(height), static_cast<std::uint64_t>(columns));
            for (const Span& s : spans)
                cells = Plus(cells, Times(static_cast<std::uint64_t>(std::min(s.rows, height - s.row)),
                                          static_cast<std::uint64_t>(std::min(s.cols, columns - s.col))));
            outline_.tableCells = Plus(outline_.tableCells, cells);
        }
    }

    const QString& txt_;
    const qsizetype len_;
    qsizetype pos_ = 0;
    std::vector<Node> nodes_;  // the first is the document itself
    // The current element (or run of text) and the elements around it, the document first; for
    // each depth of it the depth of the innermost block and of the innermost element that is no
    // head; for each name the depths where elements of that name are.
    std::vector<int> chain_;
    std::vector<int> innermostBlock_;
    std::vector<int> innermostNotHead_;
    std::unordered_map<QString, std::vector<int>> onChain_;
    Entities entities_;
    HelpPageOutline outline_;
    bool blank_ = false;    // blanks since the last character of the text
    size_t stepsBack_ = 0;  // elements put back around the current one
};

}  // namespace

std::uint64_t HelpPageOutline::StyleWork(std::uint64_t moreSelectors, std::uint64_t moreCharacters,
                                         bool moreSiblingSelectors) const {
    const std::uint64_t steps =
        siblingSelectors || moreSiblingSelectors ? matchStepsWithSiblings : matchSteps;
    // Reading a style sheet costs about as much for each character as a dozen match steps.
    constexpr std::uint64_t kStepsPerCharacter = 16;
    return Plus(Times(Plus(selectors, moreSelectors), steps),
                Times(kStepsPerCharacter, Plus(styleCharacters, moreCharacters)));
}

HelpPageOutline OutlineHelpPage(const QString& html) {
    return Outliner(html).Run();
}

StyleSheetWeight WeighStyleSheet(QStringView css) {
    StyleSheetWeight weight;
    weight.selectors = 1;
    for (QChar c : css) {
        if (c == u'{' || c == u',')
            ++weight.selectors;
        weight.siblingSelectors |= c == u'+' || c == u'~';
    }
    return weight;
}

QString DecodeHelpPage(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder(bytes);
}

std::string PrecheckProblem(const HelpPageOutline& outline, const HelpPageLimits& limits) {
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

}  // namespace trainer
