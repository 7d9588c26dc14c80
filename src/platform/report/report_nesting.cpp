// The guard against HTML nested deeper than the layout can take: measured on the text
// before it is parsed, and on the tables of the parsed document.
#include "platform/report/report_document.h"

#include <QHash>
#include <QStringList>
#include <QTextFrame>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/report/report_document_internal.h"

namespace zorvan {

namespace report_internal {

// The index of the ">" that ends a tag, searched from aFrom with the quotes of attribute
// values respected; aHtml.size() when the tag never ends.
qsizetype TagEnd(QStringView aHtml, qsizetype aFrom)
{
    QChar quote;
    for (qsizetype i = aFrom; i < aHtml.size(); ++i) {
        const QChar c = aHtml[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return aHtml.size();
}

} // namespace report_internal

using namespace report_internal;

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Elements that never have content.
bool IsVoid(QStringView name)
{
    static const QStringList kVoid = {QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"),
        QStringLiteral("col"), QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"),
        QStringLiteral("input"), QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"),
        QStringLiteral("source"), QStringLiteral("track"), QStringLiteral("wbr")};
    return kVoid.contains(name);
}

} // namespace

HtmlNesting MeasureHtmlNesting(QStringView html)
{
    // The open elements as numbers of their names, and for each name where on the stack
    // it is open: every look-up below takes the same time however deep the text nests,
    // so a template of any depth is measured in one pass over its text.
    HtmlNesting deepest;
    QHash<QString, int> ids;
    std::vector<std::vector<qsizetype>> openAt; // by name: the stack positions, innermost last
    std::vector<int> stack;
    const auto idOf = [&](const QString& name) {
        const auto found = ids.constFind(name);
        if (found != ids.cend())
            return *found;
        const int id = int(openAt.size());
        ids.insert(name, id);
        openAt.emplace_back();
        return id;
    };
    const auto known = [&](const char16_t* name) { return idOf(QString::fromUtf16(name)); };
    const int table = known(u"table"), paragraph = known(u"p");
    const int tr = known(u"tr"), tbody = known(u"tbody"), thead = known(u"thead"), tfoot = known(u"tfoot");
    const int td = known(u"td"), th = known(u"th"), li = known(u"li"), ul = known(u"ul"), ol = known(u"ol");
    const int dl = known(u"dl"), dt = known(u"dt"), dd = known(u"dd"), option = known(u"option");
    const int select = known(u"select"), div = known(u"div"), blockquote = known(u"blockquote");
    const int body = known(u"body");
    // The last open element among the names, or -1.
    const auto lastOf = [&](std::initializer_list<int> names) {
        qsizetype at = -1;
        for (const int id : names)
            if (!openAt[id].empty())
                at = std::max(at, openAt[id].back());
        return at;
    };
    const auto truncate = [&](qsizetype size) {
        while (qsizetype(stack.size()) > size) {
            openAt[stack.back()].pop_back();
            stack.pop_back();
        }
    };
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = html.indexOf(u'<', i);
        if (open < 0)
            break;
        i = open + 1;
        if (html.sliced(open).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", open + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const bool closing = i < n && html[i] == u'/';
        if (closing)
            ++i;
        const qsizetype nameStart = i;
        while (i < n && IsNameChar(html[i]))
            ++i;
        if (i == nameStart || !html[nameStart].isLetter())
            continue; // "<!DOCTYPE", "<?xml", a lone "<" in text
        const QString name = html.sliced(nameStart, i - nameStart).toString().toLower();
        bool selfClosed = false;
        i = TagEnd(html, i);
        if (i < n) {
            selfClosed = i > 0 && html[i - 1] == u'/';
            ++i;
        }
        if (closing) {
            // An end tag closes what it names, never across a table opened since: a
            // stray "</td>" inside a nested table leaves that table open.
            const auto found = ids.constFind(name);
            const qsizetype at = found == ids.cend() || openAt[*found].empty() ? -1 : openAt[*found].back();
            const qsizetype lastTable = lastOf({table});
            if (at >= 0 && (*found == table || lastTable < at))
                truncate(at);
            continue;
        }
        if (selfClosed || IsVoid(name))
            continue;
        const int id = idOf(name);
        // End tags HTML lets out: the next cell, row or item closes the one before.
        qsizetype parent = -1;
        if (id == td || id == th)
            parent = lastOf({tr, tbody, thead, tfoot, table});
        else if (id == tr)
            parent = lastOf({tbody, thead, tfoot, table});
        else if (id == tbody || id == thead || id == tfoot)
            parent = lastOf({table});
        else if (id == li)
            parent = lastOf({ul, ol});
        else if (id == dt || id == dd)
            parent = lastOf({dl});
        else if (id == option)
            parent = lastOf({select});
        if (parent >= 0)
            truncate(parent + 1);
        // A paragraph ends where a block starts, and where another paragraph starts.
        static const QStringList kBlocks = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("table"),
            QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("dl"), QStringLiteral("h1"),
            QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
            QStringLiteral("h6"), QStringLiteral("pre"), QStringLiteral("blockquote"), QStringLiteral("hr")};
        if (kBlocks.contains(name)) {
            const qsizetype openParagraph = lastOf({paragraph});
            const qsizetype container = lastOf({td, th, li, div, blockquote, body});
            if (openParagraph >= 0 && openParagraph > container)
                truncate(openParagraph);
        }
        openAt[id].push_back(qsizetype(stack.size()));
        stack.push_back(id);
        deepest.elements = std::max(deepest.elements, int(std::min<std::size_t>(stack.size(), INT_MAX)));
        deepest.tables = std::max(deepest.tables, int(std::min<std::size_t>(openAt[table].size(), INT_MAX)));
    }
    return deepest;
}

namespace report_internal {

[[noreturn]] void RefuseNesting(const HtmlNesting& nesting, const QString& templatePath)
{
    const QString what
        = templatePath.isEmpty() ? QStringLiteral("Отчёт") : QStringLiteral("Шаблон отчёта \"%1\"").arg(templatePath);
    const QString depth = nesting.tables > kReportMaxTableNesting
        ? QStringLiteral("таблицы вложены друг в друга %1 раз, допустимо не больше %2")
              .arg(nesting.tables)
              .arg(kReportMaxTableNesting)
        : QStringLiteral("элементы вложены друг в друга %1 раз, допустимо не больше %2")
              .arg(nesting.elements)
              .arg(kReportMaxNesting);
    throw ReportTemplateError(
        QStringLiteral("%1 не выводится: %2. Уберите лишнюю вложенность из шаблона или удалите его "
                       "копию из своей папки Base, чтобы программа взяла шаблон из поставки.")
            .arg(what, depth));
}

// The deepest nesting of tables in a parsed document, walked without recursion. Every
// frame counts: the parser makes a table without cells a plain frame, laid out alike.
int TableNesting(QTextFrame* root)
{
    int deepest = 0;
    std::vector<std::pair<QTextFrame*, int>> open {{root, 0}};
    while (!open.empty()) {
        const auto [frame, tables] = open.back();
        open.pop_back();
        deepest = std::max(deepest, tables);
        for (QTextFrame* child : frame->childFrames())
            open.emplace_back(child, tables + 1);
    }
    return deepest;
}

} // namespace report_internal

void CheckReportNesting(QStringView html, const QString& templatePath)
{
    const HtmlNesting nesting = MeasureHtmlNesting(html);
    if (nesting.tables > kReportMaxTableNesting || nesting.elements > kReportMaxNesting)
        RefuseNesting(nesting, templatePath);
}

} // namespace zorvan
