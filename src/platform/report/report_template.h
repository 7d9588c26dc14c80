#pragma once
// Report templates: our own format, pure data.
//
// A template is an HTML document in the rich-text subset that QTextDocument renders
// (tables, paragraphs, fonts, colours, <img> of a file inside the base folders). On
// top of HTML it knows two things, and nothing else: no scripting, no expressions,
// no includes.
//
// Fields, in square brackets, replaced by their values (HTML-escaped):
//   [Title]                  a variable of the source
//   [UDSRoom.Nomer]          a field of a data set (its current row)
//   [UDSRoom.Temp:0.#]       a number shown by a pattern: "0", "0.#", "0.##", "#0.000"...
//                            ("0" and "#" digits, one ".", at most 6 decimals); a text
//                            value shows as it is
//   [SUM(UDSRoom.ParB)]      the total of a field over the rows of that data set that
//   [SUM(UDSRoom.ParB):0]    were rendered inside the innermost enclosing band row
//                            (outside any band: over the whole report). Numbers and
//                            number texts ("12,5") add up; other values count as 0.
//                            Shown as "0.##" unless a pattern is given.
// A name is a letter or "_" followed by letters, digits or "_" (Cyrillic allowed).
// Brackets whose content is not a field stay as they are ("[м²]", "[1]"); "[[" writes
// a single "[". A variable or field that does not exist or has no value is empty.
//
// Bands, an HTML comment pair around the part that repeats once per row of a data set:
//   <!--band UDSFloor--> ... <!--end UDSFloor-->
// Bands nest (floors, inside them rooms, inside them enclosures); a band may wrap
// table rows (<tr>) as well as paragraphs.
//
// Conditions, a comment pair around a part shown only when a variable or field has a
// value whose text is not empty (remarks, a ratio that may be missing):
//   <!--if UDSRoom.Rem--> ... <!--endif-->
//
// Objects the preview edits as a whole, a comment pair around a region of rich text
// (paragraphs or a part of one) or around a picture (<img>):
//   <!--rich Rich20--> ... <!--endrich-->      <!--picture Логотип--> ... <!--endpicture-->
// The rendered report carries the object's mark (ReportObjectMark) on each of its
// characters; a double click in the preview opens the rich-text or the picture editor.
//
// Entries of the report's outline, a comment pair around the heading's text, with the
// entry's level (1 a floor or a section, 2 a room inside it, up to kReportOutlineMaxLevel):
//   <!--outline 1-->Этаж № [UDSFloor.Num]<!--endoutline-->
// Each copy a band makes is an entry of its own; the preview lists them and jumps to
// their pages. An entry never lies inside another.
//
// Bands, conditions and objects nest at most kReportBandMaxDepth deep together. Errors: a band
// of a data set inside a band of the same data set, an unclosed band or condition, an
// "end"/"endif" without its start or closing another block than the innermost one, and
// (when checked against a source) a band over a data set the source does not have. The
// keywords may be written in any case; any other comment stays as it is.
//
// Templates are UTF-8 text of at most kReportTemplateMaxBytes bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "platform/errors.h"

namespace zorvan {

class ReportSource;

// A template that cannot be read or does not fit the source; the message is for the user.
class ReportTemplateError : public Exception {
public:
    using Exception::Exception;
};

constexpr qsizetype kReportTemplateMaxBytes = 4 * 1024 * 1024;
constexpr int kReportBandMaxDepth = 8;
constexpr int kReportOutlineMaxLevel = 3;

// Called after each rendered row of a band with the number of rows rendered so far;
// returning false cancels the report.
using ReportProgress = std::function<bool(int rowsDone)>;

// One piece of a parsed template.
struct ReportTemplateNode {
    enum class Kind {
        Text, // `text`: literal HTML
        Variable, // `name`: a variable
        Field, // `dataSet`.`name`
        Sum, // SUM(`dataSet`.`name`)
        Band, // `dataSet`, repeating `children`
        If, // `children` when `dataSet`.`name` (or the variable `name`) has a text
        Object, // `children` marked as the object `name` of the kind `text` ("rich", "picture")
    };
    Kind kind = Kind::Text;
    QString text;
    QString dataSet;
    QString name;
    QString pattern; // number pattern of a field or sum; empty for the default
    int line = 0; // 1-based line of the template where the piece begins
    std::vector<ReportTemplateNode> children;
};

class ReportTemplate {
public:
    ReportTemplate() = default;

    // Parses a template text. Throws ReportTemplateError on a structural fault (see above)
    // or a text longer than kReportTemplateMaxBytes in UTF-8.
    static ReportTemplate Parse(const QString& text);
    // The same from the bytes of a file: UTF-8 (a leading BOM is skipped); bytes that are
    // not UTF-8 or too many are an error.
    static ReportTemplate FromBytes(const QByteArray& bytes);
    // Reads and parses the file; a file that cannot be read, or that is not a plain file,
    // is an error.
    static ReportTemplate Load(const QString& path);

    const std::vector<ReportTemplateNode>& Nodes() const { return m_nodes; }
    // The data sets that bands repeat over, each once, outer bands first.
    QStringList BandDataSets() const;

    // Throws ReportTemplateError when a band names a data set that `source` lacks.
    void Check(const ReportSource& source) const;

    // The HTML with bands repeated and fields replaced. Checks the template against the
    // source first (throws as Check). Returns std::nullopt when `progress` cancelled.
    std::optional<QString> Expand(ReportSource& source, const ReportProgress& progress = {}) const;

private:
    std::vector<ReportTemplateNode> m_nodes;
};

// The kinds of object a template marks for the preview's editors.
enum class ReportObjectKind { RichText, Picture };
// The mark the rendered report carries, as the tool tip of each character of the object
// (the one property of a character the HTML reader keeps for a template's own use):
// "zorvan:rich:<name>" or "zorvan:picture:<name>".
QString ReportObjectMark(ReportObjectKind kind, const QString& name);
// The kind of object a character's tool tip marks it as; nullopt for any other tool tip.
std::optional<ReportObjectKind> ReportObjectKindOf(const QString& toolTip);

// `text` with &, <, >, " and ' written as entities, for text and attribute values alike.
QString ReportHtmlEscape(const QString& text);

// A value as the report shows it (before escaping): see IReportDataSet::Value. `pattern`
// applies to numbers only; an empty one gives the default.
QString ReportValueText(const QVariant& value, const QString& pattern = {});

} // namespace zorvan
