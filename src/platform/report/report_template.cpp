/*
 * Turns the text of a report template into a tree, and that tree, with the data of a source, into
 * HTML. Parsing is one pass forward: comments that begin with a marker word open and close blocks
 * on a stack, brackets that read as a field become nodes, and the rest is kept as text. Expansion
 * first checks that the source has the data set of every band, then gathers the distinct sums and
 * walks the tree, moving each band's data set row by row. The output is built as a list of pieces,
 * because a sum is known only when the row or report around it is complete; the pieces are joined
 * last. Broken templates are reported by throwing ReportTemplateError, while a stop asked for by
 * the progress callback gives an empty optional.
 */
#include "platform/report/report_template.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/file_read.h"
#include "platform/report/report_source.h"
#include "platform/text_format.h"

namespace zorvan {

namespace {

using Node = ReportTemplateNode;

// The longest text between brackets that can still be a field; longer bracketed text is
// ordinary text and costs no look-ups.
constexpr qsizetype kMaxFieldLength = 200;

// Used for sums and floating-point values whose field gives no pattern. Integers without a pattern
// do not pass through it: ReportValueText prints them as they are.
const QString kDefaultNumberPattern = QStringLiteral("0.##");

// Only builds the message; the caller throws it. The line is the one where the marker or band
// begins, counted from 1.
QString TemplateLineError(int line, const QString& what)
{
    return QStringLiteral("Шаблон отчёта, строка %1: %2").arg(line).arg(what);
}

// Letters of any script count, so names may be Cyrillic. A digit cannot begin a name, which keeps
// bracketed numbers such as "[1]" ordinary text.
bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    // Decimal digits only: "[м²]" is a unit in brackets, not a name.
    return c.isLetter() || c.isDigit() || c == QLatin1Char('_');
}

// The one test for the names of variables, fields, data sets and rich or picture objects. An empty
// text is no name, so a marker left without its name fails here too.
bool IsName(QStringView text)
{
    if (text.isEmpty() || !IsNameStart(text.front()))
        return false;
    for (QChar c : text) {
        if (!IsNameChar(c))
            return false;
    }
    return true;
}

// "0", "#0.##", "0.000": digits "0" and "#", at most one ".", at most 6 decimals.
bool IsNumberPattern(QStringView text)
{
    // For "0.00" the whole part is "0" and the decimals "00". A second dot stays in the decimals
    // and is refused by the character loop below.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? text : text.left(dot);
    const QStringView decimals = dot < 0 ? QStringView() : text.mid(dot + 1);
    if (whole.isEmpty() || whole.size() > 12 || decimals.size() > 6)
        return false;
    // "0." is refused: a dot must have decimals after it. "0" alone passes, as its dot is missing
    // altogether.
    if (dot >= 0 && decimals.isEmpty())
        return false;
    for (QStringView part : {whole, decimals}) {
        for (QChar c : part) {
            if (c != QLatin1Char('0') && c != QLatin1Char('#'))
                return false;
        }
    }
    return true;
}

// "Set.Field" or "Name" into its parts; false when it is neither.
bool SplitName(QStringView text, QString& dataSet, QString& name)
{
    // Split at the first dot, so "A.B.C" leaves "B.C" as the field, which is no name, and the
    // whole is refused. The outputs are written only on success.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        if (!IsName(text))
            return false;
        // An empty data set is how the rest of the code tells a variable from a field, both here
        // and in conditions.
        dataSet.clear();
        name = text.toString();
        return true;
    }
    const QStringView set = text.left(dot);
    const QStringView field = text.mid(dot + 1);
    if (!IsName(set) || !IsName(field))
        return false;
    dataSet = set.toString();
    name = field.toString();
    return true;
}

// The content between "[" and "]" as a field node, if it is one.
std::optional<Node> ParseField(QStringView content, int line)
{
    Node node;
    node.line = line;
    QStringView body = content;
    // The pattern stands after the last colon: "[Rooms.Area:0.00]" gives the pattern "0.00" and
    // the body "Rooms.Area". In "[12:30]" the part "30" is no pattern, so the brackets stay text.
    const qsizetype colon = content.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const QStringView pattern = content.mid(colon + 1);
        if (!IsNumberPattern(pattern))
            return std::nullopt;
        node.pattern = pattern.toString();
        body = content.left(colon);
    }
    // Six characters are the least that can hold something between "SUM(" and ")". For "SUM(A.B)",
    // 8 characters long, the part taken below starts at 4 and is 3 long: "A.B".
    if (body.size() > 5 && body.left(4).compare(QLatin1String("SUM("), Qt::CaseInsensitive) == 0
        && body.back() == QLatin1Char(')')) {
        // A sum must name its data set, since the totals grow by the rows of that set;
        // "[SUM(Load)]" is therefore left as ordinary text.
        if (!SplitName(body.mid(4, body.size() - 5), node.dataSet, node.name) || node.dataSet.isEmpty())
            return std::nullopt;
        node.kind = Node::Kind::Sum;
        return node;
    }
    if (!SplitName(body, node.dataSet, node.name))
        return std::nullopt;
    node.kind = node.dataSet.isEmpty() ? Node::Kind::Variable : Node::Kind::Field;
    return node;
}

// Every opening kind has a closing one; End belongs to Band. OnMarker must handle each kind added
// here, and ParseMarker must know its word.
enum class MarkerKind { Band, End, If, EndIf, Rich, EndRich, Picture, EndPicture, Outline, EndOutline };

// The name is all that follows the word, trimmed: a data set, a condition, an object's name or an
// outline level. It is checked only when the block is opened or closed, not here.
struct Marker {
    MarkerKind kind;
    QString name;
};

// A block marker in the body of a comment, or nothing for an ordinary comment.
std::optional<Marker> ParseMarker(QStringView body)
{
    // The order of the words does not matter: "endif" also starts with "end", but the rest "if"
    // does not begin with a space, so the loop goes on to the right word.
    static const std::pair<QLatin1String, MarkerKind> kWords[] = {
        {QLatin1String("band"), MarkerKind::Band},
        {QLatin1String("endif"), MarkerKind::EndIf},
        {QLatin1String("end"), MarkerKind::End},
        {QLatin1String("if"), MarkerKind::If},
        {QLatin1String("rich"), MarkerKind::Rich},
        {QLatin1String("endrich"), MarkerKind::EndRich},
        {QLatin1String("picture"), MarkerKind::Picture},
        {QLatin1String("endpicture"), MarkerKind::EndPicture},
        {QLatin1String("outline"), MarkerKind::Outline},
        {QLatin1String("endoutline"), MarkerKind::EndOutline},
    };
    const QStringView trimmed = body.trimmed();
    for (const auto& [word, kind] : kWords) {
        if (!trimmed.startsWith(word, Qt::CaseInsensitive))
            continue;
        const QStringView rest = trimmed.mid(word.size());
        if (!rest.isEmpty() && !rest.front().isSpace())
            continue; // "bandage", "ending": an ordinary comment
        // From here on the comment is a marker whatever follows the word. "<!-- band Rooms -->"
        // gives Band with "Rooms"; "<!-- end of table -->" gives End with "of table" and stops the
        // parsing with an error, as no such band can be open.
        return Marker {kind, rest.trimmed().toString()};
    }
    return std::nullopt;
}

// Builds the tree for one text. An object serves for one Run only: the tree is moved out at the
// end, and the line count does not go back.
class Parser {
public:
    explicit Parser(const QString& text)
        : m_text(text)
    {
    }

    std::vector<Node> Run()
    {
        // The bottom frame stands for the whole template and has no block. It is never popped, so
        // a stack of size 1 means that nothing is open, which the closing methods test before they
        // look at a block.
        m_stack.push_back({&m_root, nullptr});
        const qsizetype size = m_text.size();
        qsizetype i = 0;
        while (i < size) {
            const QChar c = m_text[i];
            if (c == QLatin1Char('<') && QStringView(m_text).mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype close = m_text.indexOf(QLatin1String("-->"), i + 4);
                if (close < 0) {
                    // An unterminated comment is the HTML's own affair: kept as text.
                    m_literal += QStringView(m_text).mid(i);
                    break;
                }
                // The body lies between the 4 characters of "<!--" and the "-->". A marker leaves
                // no trace in the output, while an ordinary comment is copied whole, with any
                // brackets in it untouched.
                const auto marker = ParseMarker(QStringView(m_text).mid(i + 4, close - i - 4));
                if (marker)
                    OnMarker(*marker, LineAt(i));
                else
                    m_literal += QStringView(m_text).mid(i, close + 3 - i);
                i = close + 3;
                continue;
            }
            if (c == QLatin1Char('[')) {
                // A doubled bracket is the way to write a plain one: "[[Name]" comes out as
                // "[Name]", because the scan goes on after both brackets and "Name]" is then just
                // text.
                if (i + 1 < size && m_text[i + 1] == QLatin1Char('[')) {
                    m_literal += QLatin1Char('[');
                    i += 2;
                    continue;
                }
                const qsizetype close = FieldEnd(i + 1);
                if (close > 0) {
                    // The text gathered so far is flushed only once the brackets proved to be a
                    // field, so it stands before the field in the tree.
                    if (auto field = ParseField(QStringView(m_text).mid(i + 1, close - i - 1), LineAt(i))) {
                        Flush();
                        Top().push_back(std::move(*field));
                        i = close + 1;
                        continue;
                    }
                }
            }
            // Brackets that are no field lose nothing: only "[" is copied here and the scan goes
            // on right behind it. In "[see [Name]" the second bracket still gets its chance to be
            // a field.
            m_literal += c;
            ++i;
        }
        Flush();
        // Only the innermost open block is named, as it is the one that must be closed first.
        if (m_stack.size() > 1) {
            const Node& open = *m_stack.back().block;
            if (open.kind == Node::Kind::Object)
                throw ReportTemplateError(QStringLiteral("Шаблон отчёта: %1 не закрыт.").arg(Describe(open)));
            throw ReportTemplateError(open.kind == Node::Kind::Band
                    ? QStringLiteral("Шаблон отчёта: область \"%1\" (строка %2) не закрыта.")
                          .arg(open.dataSet)
                          .arg(open.line)
                    : QStringLiteral("Шаблон отчёта: условие \"%1\" (строка %2) не закрыто.")
                          .arg(ConditionName(open))
                          .arg(open.line));
        }
        return std::move(m_root);
    }

private:
    // One open block on the stack: the list that new nodes go to, and the node that owns that
    // list.
    struct Frame {
        std::vector<Node>* nodes;
        const Node* block; // the open band or condition; nullptr for the whole template
    };

    std::vector<Node>& Top() { return *m_stack.back().nodes; }

    // Closes the run of plain text as one Text node in the innermost block. It must be called
    // before a node is added and before the stack changes, or the text would land after that node
    // or in the wrong block.
    void Flush()
    {
        if (m_literal.isEmpty())
            return;
        Node node;
        node.kind = Node::Kind::Text;
        node.text = std::move(m_literal);
        // A moved-from string has no promised content, so it is emptied before the next text is
        // gathered.
        m_literal.clear();
        Top().push_back(std::move(node));
    }

    // The position of the "]" that closes a field begun before `from`, or -1 when the
    // brackets hold something that cannot be a field (too long, markup, a line break).
    qsizetype FieldEnd(qsizetype from) const
    {
        // The extra one is for the "]" itself. With "[" at 10, `from` is 11 and the last position
        // looked at is 211, which leaves room for 200 characters of content.
        const qsizetype limit = std::min(m_text.size(), from + kMaxFieldLength + 1);
        for (qsizetype j = from; j < limit; ++j) {
            const QChar c = m_text[j];
            if (c == QLatin1Char(']'))
                return j;
            if (c == QLatin1Char('[') || c == QLatin1Char('<') || c == QLatin1Char('\n'))
                return -1;
        }
        return -1;
    }

    // Names reach only the methods that need them: text after "endrich", "endpicture" or
    // "endoutline" is ignored, and Close does not use the one after "endif".
    void OnMarker(const Marker& marker, int line)
    {
        switch (marker.kind) {
        case MarkerKind::Band: OpenBand(marker.name, line); break;
        case MarkerKind::If: OpenIf(marker.name, line); break;
        case MarkerKind::End: Close(false, marker.name, line); break;
        case MarkerKind::EndIf: Close(true, marker.name, line); break;
        case MarkerKind::Rich: OpenObject(kRichWord, marker.name, line); break;
        case MarkerKind::Picture: OpenObject(kPictureWord, marker.name, line); break;
        case MarkerKind::EndRich: CloseObject(kRichWord, line); break;
        case MarkerKind::EndPicture: CloseObject(kPictureWord, line); break;
        case MarkerKind::Outline: OpenObject(kOutlineWord, marker.name, line); break;
        case MarkerKind::EndOutline: CloseObject(kOutlineWord, line); break;
        }
    }

    static constexpr QLatin1String kRichWord {"rich"};
    static constexpr QLatin1String kPictureWord {"picture"};
    static constexpr QLatin1String kOutlineWord {"outline"};

    static QString ObjectWhat(const QString& word)
    {
        if (word == kOutlineWord)
            return QStringLiteral("пункт оглавления");
        return word == kRichWord ? QStringLiteral("текст с оформлением") : QStringLiteral("рисунок");
    }

    void OpenObject(QLatin1String word, const QString& name, int line)
    {
        // An outline entry has a level where the other objects have a name. The level is compared
        // as a single character, so this works only while the highest level is one digit.
        if (word == kOutlineWord) {
            if (name.size() != 1 || name[0] < QLatin1Char('1') || name[0] > QChar(u'0' + kReportOutlineMaxLevel))
                throw ReportTemplateError(TemplateLineError(line,
                    QStringLiteral("у пункта оглавления должен быть уровень от 1 до %1 (сейчас \"%2\").")
                        .arg(kReportOutlineMaxLevel)
                        .arg(name)));
            // The whole stack is searched, not just the innermost block, so an entry is refused
            // even when bands or conditions stand between it and the outer one.
            for (const Frame& open : m_stack)
                if (open.block && open.block->kind == Node::Kind::Object && open.block->text == kOutlineWord)
                    throw ReportTemplateError(TemplateLineError(line,
                        QStringLiteral("пункт оглавления внутри другого пункта (строка %1).").arg(open.block->line)));
        } else if (!IsName(name))
            throw ReportTemplateError(TemplateLineError(line,
                QStringLiteral("у объекта \"%1\" должно быть имя из букв, цифр и \"_\" (сейчас \"%2\").")
                    .arg(ObjectWhat(word), name)));
        CheckDepth(line);
        Node object;
        object.kind = Node::Kind::Object;
        // For an object the text holds its marker word, not HTML. CloseObject and the expansion
        // tell the kinds of object apart by it.
        object.text = word;
        object.name = name;
        object.line = line;
        Push(std::move(object));
    }

    void CloseObject(QLatin1String word, int line)
    {
        const QString what = QStringLiteral("конец объекта \"%1\"").arg(ObjectWhat(word));
        if (m_stack.size() == 1)
            throw ReportTemplateError(TemplateLineError(line, QStringLiteral("%1 без начала.").arg(what)));
        const Node& open = *m_stack.back().block;
        // Blocks must close in the reverse order of opening: an object's end while a band inside
        // it is still open is an error, not a silent close of both.
        if (open.kind != Node::Kind::Object || open.text != word)
            throw ReportTemplateError(TemplateLineError(
                line, QStringLiteral("%1 не соответствует открытому блоку: %2.").arg(what, Describe(open))));
        Flush();
        m_stack.pop_back();
    }

    static QString Describe(const Node& block)
    {
        if (block.kind == Node::Kind::Object)
            return QStringLiteral("объект \"%1\" \"%2\" (строка %3)")
                .arg(ObjectWhat(block.text), block.name)
                .arg(block.line);
        if (block.kind == Node::Kind::Band)
            return QStringLiteral("область \"%1\" (строка %2)").arg(block.dataSet).arg(block.line);
        return QStringLiteral("условие \"%1\" (строка %2)").arg(ConditionName(block)).arg(block.line);
    }

    // Puts a condition back in the form it is written in: "Name" for a variable, "Set.Field" for a
    // field.
    static QString ConditionName(const Node& block)
    {
        return block.dataSet.isEmpty() ? block.name : block.dataSet + QLatin1Char('.') + block.name;
    }

    // Called before a block is pushed. The bottom frame is not counted, so exactly
    // kReportBandMaxDepth blocks may be open at once, objects included. The limit also bounds the
    // recursion of the functions that walk the tree.
    void CheckDepth(int line) const
    {
        if (static_cast<int>(m_stack.size()) - 1 >= kReportBandMaxDepth)
            throw ReportTemplateError(TemplateLineError(
                line, QStringLiteral("области и условия вложены глубже %1 уровней.").arg(kReportBandMaxDepth)));
    }

    void Push(Node block)
    {
        Flush();
        Top().push_back(std::move(block));
        // The frame must point to the node in its final place in the tree, not to the parameter,
        // which is gone when this method returns.
        Node& added = Top().back();
        m_stack.push_back({&added.children, &added});
    }

    void OpenBand(const QString& name, int line)
    {
        if (name.isEmpty())
            throw ReportTemplateError(TemplateLineError(line, QStringLiteral("у области не указан набор данных.")));
        if (!IsName(name))
            throw ReportTemplateError(
                TemplateLineError(line, QStringLiteral("\"%1\" не может быть именем набора данных.").arg(name)));
        CheckDepth(line);
        // Expansion walks a data set by its current row. A band inside a band of the same set
        // would move that row under the outer one and leave it at the end, so this is refused at
        // any depth. Bands of one set side by side are allowed, as each starts again from the
        // first row.
        for (const Frame& frame : m_stack) {
            if (frame.block && frame.block->kind == Node::Kind::Band && frame.block->dataSet == name)
                throw ReportTemplateError(TemplateLineError(line,
                    QStringLiteral("область \"%1\" вложена в область того же набора данных (строка %2).")
                        .arg(name)
                        .arg(frame.block->line)));
        }
        Node band;
        band.kind = Node::Kind::Band;
        band.dataSet = name;
        band.line = line;
        Push(std::move(band));
    }

    void OpenIf(const QString& name, int line)
    {
        Node condition;
        condition.kind = Node::Kind::If;
        condition.line = line;
        // Unlike brackets, which fall back to text, a condition that names nothing usable is an
        // error: its marker has already been recognised.
        if (!SplitName(name, condition.dataSet, condition.name))
            throw ReportTemplateError(TemplateLineError(
                line, QStringLiteral("условие \"%1\" должно называть переменную или поле набора данных.").arg(name)));
        CheckDepth(line);
        Push(std::move(condition));
    }

    // Ends a band or a condition. The end of a band must repeat the band's name in the same letter
    // case; the end of a condition needs none.
    void Close(bool isIf, const QString& name, int line)
    {
        const QString what = isIf ? QStringLiteral("конец условия") : QStringLiteral("конец области \"%1\"").arg(name);
        if (!isIf && name.isEmpty())
            throw ReportTemplateError(
                TemplateLineError(line, QStringLiteral("в конце области не указан набор данных.")));
        if (m_stack.size() == 1)
            throw ReportTemplateError(TemplateLineError(line, QStringLiteral("%1 без начала.").arg(what)));
        const Node& open = *m_stack.back().block;
        const bool matches = isIf ? open.kind == Node::Kind::If : open.kind == Node::Kind::Band && open.dataSet == name;
        if (!matches)
            throw ReportTemplateError(TemplateLineError(
                line, QStringLiteral("%1 не соответствует открытому блоку: %2.").arg(what, Describe(open))));
        // The text is flushed while the block is still on top, so that it becomes the block's last
        // child and not its next sibling.
        Flush();
        m_stack.pop_back();
    }

    // Lines are counted forward only, as the parser moves forward.
    int LineAt(qsizetype pos)
    {
        // Each call goes on from where the last one stopped, so the whole text is counted once at
        // most, however many markers there are. Asking for an earlier position would return the
        // line already reached.
        for (; m_linePos < pos; ++m_linePos) {
            if (m_text[m_linePos] == QLatin1Char('\n'))
                ++m_line;
        }
        return m_line;
    }

    // A reference: the text must outlive the parser.
    const QString& m_text;
    std::vector<Node> m_root;
    // Pointers into the tree: nodes are only added to the innermost open block, so an
    // open block's node (in its parent's vector) does not move while it is open.
    std::vector<Frame> m_stack;
    QString m_literal;
    qsizetype m_linePos = 0;
    int m_line = 1;
};

// Lists each data set once, the bands of one level before those nested in them. Band A holding
// band B, followed by band C, gives A, C, B. Conditions and objects are entered in the second
// pass, so a band inside one also comes after the bands beside it.
void CollectBands(const std::vector<Node>& nodes, QStringList& names)
{
    for (const Node& node : nodes) {
        if (node.kind != Node::Kind::Band)
            continue;
        if (!names.contains(node.dataSet))
            names.push_back(node.dataSet);
    }
    for (const Node& node : nodes) {
        if (node.kind == Node::Kind::Band || node.kind == Node::Kind::If || node.kind == Node::Kind::Object)
            CollectBands(node.children, names);
    }
}

// Stops at the first band whose data set the source lacks. Only bands are checked: an unknown
// variable or field is no error here and expands to nothing.
void CheckBands(const std::vector<Node>& nodes, const ReportSource& source)
{
    for (const Node& node : nodes) {
        if (node.kind == Node::Kind::If || node.kind == Node::Kind::Object)
            CheckBands(node.children, source);
        if (node.kind != Node::Kind::Band)
            continue;
        if (!source.DataSet(node.dataSet)) {
            const QStringList known = source.DataSetNames();
            throw ReportTemplateError(TemplateLineError(node.line,
                QStringLiteral("в отчёте нет набора данных \"%1\" (есть: %2).")
                    .arg(
                        node.dataSet, known.isEmpty() ? QStringLiteral("никаких") : known.join(QStringLiteral(", ")))));
        }
        CheckBands(node.children, source);
    }
}

// The place of a pair in `keys` becomes its index in the totals of every scope, so each pair is
// listed once, however often the template shows that sum.
void CollectSums(const std::vector<Node>& nodes, std::vector<std::pair<QString, QString>>& keys)
{
    for (const Node& node : nodes) {
        if (node.kind == Node::Kind::Sum) {
            const std::pair<QString, QString> key {node.dataSet, node.name};
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        } else if (node.kind == Node::Kind::Band || node.kind == Node::Kind::If || node.kind == Node::Kind::Object) {
            CollectSums(node.children, keys);
        }
    }
}

// What a value adds to a total. Texts count when they parse as a number; dates, booleans and
// invalid values count as 0.
double NumberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: {
        const double v = value.toDouble();
        // One infinite or NaN value would spoil every total it is added to, so it counts as 0.
        return std::isfinite(v) ? v : 0.0;
    }
    case QMetaType::QString: return ParseFloat(value.toString()).value_or(0.0);
    default: return 0.0;
    }
}

// A value as it goes into the page. ReportMarkup is already HTML and goes in untouched; all else
// is escaped. No value gives an empty text.
QString FieldHtml(const std::optional<QVariant>& value, const QString& pattern)
{
    if (!value)
        return {};
    if (value->metaType() == QMetaType::fromType<ReportMarkup>())
        return value->value<ReportMarkup>().html;
    // Escaping comes before the line breaks are put in; the other way round the "<br/>" tags would
    // be escaped as well.
    QString html = ReportHtmlEscape(ReportValueText(*value, pattern));
    // Remarks come with several lines; HTML would run them together.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    html.replace(QLatin1Char('\r'), QLatin1String("<br/>"));
    return html;
}

// Expands the tree. Sums are resolved when their band row (or the report) is complete,
// so a total may stand before the rows it adds up (a floor header with the floor's load).
class Expander {
public:
    // The source and the callback are kept by reference and must outlive the object. The keys must
    // be collected from the same tree that is given to Run.
    Expander(ReportSource& source, const ReportProgress& progress, std::vector<std::pair<QString, QString>> sumKeys)
        : m_source(source)
        , m_progress(progress)
        , m_sumKeys(std::move(sumKeys))
    {
    }

    std::optional<QString> Run(const std::vector<Node>& nodes)
    {
        // Every set is put on its first row, so a field that stands outside any band of its set
        // reads that row.
        for (IReportDataSet* set : m_source.DataSets())
            set->First();
        OpenScope();
        // On a stop, scopes are still open and sums unresolved, so nothing of the output is used.
        if (!Nodes(nodes))
            return std::nullopt;
        CloseScope();

        QString html;
        for (const Segment& segment : m_segments) {
            // By now every scope is closed and each slot holds its final total, so the sums can be
            // written out between the literal pieces.
            if (segment.slot < 0)
                html += segment.text;
            else
                html += FieldHtml(QVariant(m_slots[static_cast<std::size_t>(segment.slot)]),
                    segment.text.isEmpty() ? kDefaultNumberPattern : segment.text);
        }
        return html;
    }

private:
    struct Segment {
        QString text; // literal HTML, or the pattern of a sum
        // Index into m_slots for a sum; -1 marks a literal piece.
        int slot = -1;
    };
    // The totals of one band row, or of the whole report for the outermost scope.
    struct Scope {
        std::vector<double> totals; // per sum key
        std::vector<std::pair<int, int>> pending; // (slot, key) filled when the scope closes
    };

    void Emit(QString text)
    {
        if (text.isEmpty())
            return;
        // Literal text grows the last piece until a sum comes between, so the list stays about as
        // long as the number of sums and not of nodes.
        if (!m_segments.empty() && m_segments.back().slot < 0)
            m_segments.back().text += text;
        else
            m_segments.push_back({std::move(text), -1});
    }

    void OpenScope() { m_scopes.push_back({std::vector<double>(m_sumKeys.size(), 0.0), {}}); }

    void CloseScope()
    {
        Scope& scope = m_scopes.back();
        // Sums met in this scope take its totals now, when all rows inside it have been added.
        for (const auto& [slot, key] : scope.pending)
            m_slots[static_cast<std::size_t>(slot)] = scope.totals[static_cast<std::size_t>(key)];
        m_scopes.pop_back();
    }

    // A row of `dataSet` entered: its values go into every open total.
    void AddRowToSums(const QString& dataSet)
    {
        for (std::size_t k = 0; k < m_sumKeys.size(); ++k) {
            if (m_sumKeys[k].first != dataSet)
                continue;
            // The value is read while the set stands on the row just entered. A field the source
            // does not know leaves the total as it is.
            const auto value = m_source.FieldValue(dataSet, m_sumKeys[k].second);
            if (!value)
                continue;
            const double number = NumberOf(*value);
            // Say floor 1 has rooms of 2 and 3, floor 2 one room of 4. While the room of 3 is
            // open, 3 goes to the room's own scope, the floor's and the report's. The floors then
            // show 5 and 4, the report 9, and a sum inside a room's row shows just that room.
            for (Scope& scope : m_scopes)
                scope.totals[k] += number;
        }
    }

    bool Nodes(const std::vector<Node>& nodes)
    {
        for (const Node& node : nodes) {
            switch (node.kind) {
            case Node::Kind::Text: Emit(node.text); break;
            case Node::Kind::Variable: Emit(FieldHtml(m_source.Variable(node.name), node.pattern)); break;
            case Node::Kind::Field: Emit(FieldHtml(m_source.FieldValue(node.dataSet, node.name), node.pattern)); break;
            case Node::Kind::Sum: {
                // Always found, since the keys come from this same tree. The sum itself is not
                // known yet: it gets a slot and waits in the innermost scope, so its place in the
                // template decides what it adds up.
                const auto key = std::find(m_sumKeys.begin(), m_sumKeys.end(), std::make_pair(node.dataSet, node.name));
                const int slot = static_cast<int>(m_slots.size());
                m_slots.push_back(0.0);
                m_scopes.back().pending.emplace_back(slot, static_cast<int>(key - m_sumKeys.begin()));
                m_segments.push_back({node.pattern, slot});
                break;
            }
            case Node::Kind::Band:
                if (!Band(node))
                    return false;
                break;
            case Node::Kind::If:
                // Bands inside a condition that does not hold are not walked, so their rows do not
                // reach the totals either.
                if (HasText(node) && !Nodes(node.children))
                    return false;
                break;
            case Node::Kind::Object: {
                // A span keeps its title on every character inside it, paragraphs and
                // pictures included, where the HTML reader keeps no other attribute. An
                // outline entry and an object it holds or lies in share the title
                // (ReportOutlineTitle); the document takes the entry off it once read.
                const QString outline = m_outline;
                const QString object = m_object;
                // The running number keeps entries apart when one marker is repeated by a band: at
                // level 2, three rows give "zorvan:outline:2:1", "2:2" and "2:3" as endings.
                if (node.text == QLatin1String("outline"))
                    m_outline = QStringLiteral("zorvan:outline:%1:%2").arg(node.name).arg(++m_outlineEntries);
                else
                    m_object = ReportObjectMark(
                        node.text == QLatin1String("rich") ? ReportObjectKind::RichText : ReportObjectKind::Picture,
                        node.name);
                Emit(QStringLiteral("<span title=\"%1\">")
                         .arg(ReportHtmlEscape(
                             m_outline.isEmpty() ? m_object : m_outline + QLatin1Char('|') + m_object)));
                // The marks are put back after the children, so that what follows the object
                // carries the marks of the blocks around it, not of the one just ended.
                const bool done = Nodes(node.children);
                m_outline = outline;
                m_object = object;
                if (!done)
                    return false;
                Emit(QStringLiteral("</span>"));
                break;
            }
            }
        }
        return true;
    }

    // A condition asks whether the value prints as something other than spaces, not whether it is
    // true. An integer 0 prints "0" and a false boolean prints a word, so both hold; a missing,
    // null or blank value does not.
    bool HasText(const Node& condition) const
    {
        const auto value = condition.dataSet.isEmpty() ? m_source.Variable(condition.name)
                                                       : m_source.FieldValue(condition.dataSet, condition.name);
        return value && !ReportValueText(*value).trimmed().isEmpty();
    }

    // Expands the children once for each row; an empty set yields nothing. Returns false only when
    // the progress callback asked to stop, and that answer goes up through every level.
    bool Band(const Node& band)
    {
        // Not tested for null: Expand has run Check, which throws when a band's set is missing.
        IReportDataSet* set = m_source.DataSet(band.dataSet);
        set->First();
        while (!set->Eof()) {
            // Each row has a scope of its own. It is opened before the row's values are added, so
            // the row counts in its own totals, and closed after the children, whose rows count in
            // it too.
            OpenScope();
            AddRowToSums(band.dataSet);
            if (!Nodes(band.children))
                return false;
            CloseScope();
            // Rows of all bands are counted together, nested ones before the row that holds them,
            // so the number keeps growing over the whole report.
            ++m_rowsDone;
            if (m_progress && !m_progress(m_rowsDone))
                return false;
            set->Next();
        }
        return true;
    }

    ReportSource& m_source;
    const ReportProgress& m_progress;
    std::vector<std::pair<QString, QString>> m_sumKeys;
    std::vector<Segment> m_segments;
    std::vector<double> m_slots;
    std::vector<Scope> m_scopes;
    int m_rowsDone = 0;
    // The marks of the outline entry and of the object being expanded, and the entries so far.
    QString m_outline;
    QString m_object;
    int m_outlineEntries = 0;
};

} // namespace

ReportTemplate ReportTemplate::Parse(const QString& text)
{
    // A UTF-8 byte count never exceeds three per UTF-16 unit: count only when it might.
    if (text.size() * 3 > kReportTemplateMaxBytes && text.toUtf8().size() > kReportTemplateMaxBytes)
        throw ReportTemplateError(
            QStringLiteral("Шаблон отчёта слишком велик (больше %1 МБ).").arg(kReportTemplateMaxBytes / (1024 * 1024)));
    ReportTemplate result;
    result.m_nodes = Parser(text).Run();
    return result;
}

// The size is tested on the raw bytes first, so too large an input is never decoded. Parse tests
// it again for callers that bring text.
ReportTemplate ReportTemplate::FromBytes(const QByteArray& bytes)
{
    if (bytes.size() > kReportTemplateMaxBytes)
        throw ReportTemplateError(
            QStringLiteral("Шаблон отчёта слишком велик (больше %1 МБ).").arg(kReportTemplateMaxBytes / (1024 * 1024)));
    // All the bytes are at hand, so no state is to be carried from one call to the next.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens on conversion to QString, so the type must stay written out: hasError
    // tells something only after that.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ReportTemplateError(QStringLiteral("Шаблон отчёта записан не в кодировке UTF-8."));
    // A byte order mark left in the text would become part of the first Text node and so of the
    // page.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return Parse(text);
}

ReportTemplate ReportTemplate::Load(const QString& path)
{
    const FileRead read = ReadRegularFile(path, kReportTemplateMaxBytes);
    // The failures with a message of their own come first; any other gives the reason reported by
    // the reader.
    if (read.failure == FileReadFailure::NotFound)
        throw ReportTemplateError(QStringLiteral("Шаблон отчёта \"%1\" не найден.").arg(path));
    if (read.failure == FileReadFailure::TooLarge)
        throw ReportTemplateError(QStringLiteral("Шаблон отчёта \"%1\" слишком велик (больше %2 МБ).")
                                      .arg(path)
                                      .arg(kReportTemplateMaxBytes / (1024 * 1024)));
    if (!read.Ok())
        throw ReportTemplateError(
            QStringLiteral("Не удалось прочитать шаблон отчёта \"%1\": %2.").arg(path, read.reason));
    // Errors of the content do not know the file, so its path is added here and the error thrown
    // on with the same type.
    try {
        return FromBytes(read.bytes);
    } catch (const ReportTemplateError& error) {
        throw ReportTemplateError(QStringLiteral("%1\nФайл: %2").arg(error.message(), path));
    }
}

QStringList ReportTemplate::BandDataSets() const
{
    QStringList names;
    CollectBands(m_nodes, names);
    return names;
}

void ReportTemplate::Check(const ReportSource& source) const
{
    CheckBands(m_nodes, source);
}

// Returns an empty optional when `progress` returned false, and throws when a band's data set is
// missing. The template stays unchanged, but the data sets of `source` are moved.
std::optional<QString> ReportTemplate::Expand(ReportSource& source, const ReportProgress& progress) const
{
    Check(source);
    std::vector<std::pair<QString, QString>> sumKeys;
    CollectSums(m_nodes, sumKeys);
    return Expander(source, progress, std::move(sumKeys)).Run(m_nodes);
}

// The title by which an object is found again in the document read from the HTML: the kind, then
// the name, as in "zorvan:rich:Note". ReportObjectKindOf reads the same prefixes, so the two must
// change together.
QString ReportObjectMark(ReportObjectKind kind, const QString& name)
{
    return (kind == ReportObjectKind::RichText ? QStringLiteral("zorvan:rich:") : QStringLiteral("zorvan:picture:"))
        + name;
}

// Only the start of the text is looked at. A title that begins with an outline entry's mark gives
// nothing until that mark is taken off.
std::optional<ReportObjectKind> ReportObjectKindOf(const QString& toolTip)
{
    if (toolTip.startsWith(QLatin1String("zorvan:rich:")))
        return ReportObjectKind::RichText;
    if (toolTip.startsWith(QLatin1String("zorvan:picture:")))
        return ReportObjectKind::Picture;
    return std::nullopt;
}

QString ReportHtmlEscape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // One pass over the source characters, so the "&" of an entity just written is not escaped
    // again. Both kinds of quotes are replaced, which lets the result stand inside an attribute.
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': result += QLatin1String("&amp;"); break;
        case '<': result += QLatin1String("&lt;"); break;
        case '>': result += QLatin1String("&gt;"); break;
        case '"': result += QLatin1String("&quot;"); break;
        case '\'': result += QLatin1String("&#39;"); break;
        default: result += c; break;
        }
    }
    return result;
}

// The plain text of a value, not escaped; FieldHtml does that. The pattern applies to numbers only
// and is ignored for texts, booleans and dates.
QString ReportValueText(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<ReportMarkup>())
        return value.value<ReportMarkup>().html;
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Without a pattern an integer is printed directly and not by way of double, which could
        // not hold every digit of a 64-bit value above 2^53.
        if (pattern.isEmpty())
            return value.toString();
        return FormatFloat(pattern, value.toDouble());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Infinity and NaN print as nothing, so a condition on such a value does not hold.
        if (!std::isfinite(v))
            return {};
        return FormatFloat(pattern.isEmpty() ? kDefaultNumberPattern : pattern, v);
    }
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    default: return value.toString();
    }
}

} // namespace zorvan
