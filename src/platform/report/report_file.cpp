// The prepared-report file: the writer walks the report's frames and blocks and writes
// each format once, in the order first met; the reader checks every count and length
// against the bytes left and the bounds, and builds the report with a text cursor, all
// of it as one edit.
#include "platform/report/report_file.h"

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPageSize>
#include <QPen>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLength>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/atomic_save.h"
#include "platform/file_read.h"
#include "platform/zlib_stream.h"

namespace zorvan {

namespace {

// The first bytes of every prepared report, then the version of its format.
constexpr char kMagic[8] = {'Z', 'O', 'R', 'V', 'A', 'N', 'R', 'P'};
// Stored as four bytes, lowest first, right after kMagic. ReadPreparedReport takes this number and
// no other, so a change to what Writer puts out, or to the order it does so, needs a new number
// here as well as a matching change in Reader.
constexpr quint32 kVersion = 1;
// Compared with the depth in Reader::Container: the report's root is 0, and the inside of a cell
// or a frame is one more than what holds it. A table nested in a frame thus costs two levels, one
// for the frame and one for the cell.
constexpr int kMaxDepth = 2 * kReportMaxTableNesting + 2;
constexpr int kMaxProperties = 512;
constexpr int kMaxListItems = 1'000;
// Sizes, margins, widths: no report has a length of a kilometre.
constexpr double kMaxMagnitude = 1e6;
// The prefix joins both halves: Canonical renames pictures to "zrp-image:0", "zrp-image:1" and so
// on, Reader::Run registers the file's pictures under the same names, and Reader::Format refuses
// an image name without it.
constexpr QLatin1String kImageScheme {"zrp-image:"};

// The byte before each thing in a container. The numbers are part of the file format, so existing
// ones must keep their meaning; kEnd closes the container and is written even for an empty one.
enum Item : quint8 { kEnd = 0, kBlock = 1, kTable = 2, kFrame = 3 };
// The byte between a property's id and its value, telling Value() how many bytes to read and as
// what. These numbers are in saved files too, and Property() and Value() must agree on the layout
// behind each.
enum ValueKind : quint8 {
    kBool = 1,
    kInt = 2,
    kDouble = 3,
    kString = 4,
    kStringList = 5,
    kColor = 6,
    kBrush = 7,
    kPen = 8,
    kLength = 9,
    kLengthList = 10,
};

// A list of lengths as the toolkit keeps a table's column widths: variants, each a length.
bool IsLengthList(const QVariant& value)
{
    // An empty variant list passes as well, since all_of holds for no items; it is written as a
    // length list with a count of zero.
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.cbegin(), list.cend(),
        [](const QVariant& item) { return item.metaType() == QMetaType::fromType<QTextLength>(); });
}

QList<QTextLength> LengthList(const QVariantList& list)
{
    // Expects a list that IsLengthList has accepted: a variant of another type would silently turn
    // into a default length.
    QList<QTextLength> lengths;
    lengths.reserve(list.size());
    for (const QVariant& item : list)
        lengths << item.value<QTextLength>();
    return lengths;
}

QString Damaged()
{
    return QStringLiteral("Файл подготовленного отчёта повреждён: его нельзя открыть. Сохраните отчёт заново из "
                          "окна просмотра.");
}

// Every check of the reader ends here. Being [[noreturn]], it lets callers go on without an else
// or a dummy return value; LoadPreparedReport catches the exception to add the file's name.
[[noreturn]] void Refuse(const QString& message = Damaged())
{
    throw PreparedReportError(message);
}

// ---- Writing ----

class Writer {
public:
    explicit Writer(const ReportDocument& document)
        : m_document(document)
    {
    }

    QByteArray Run(const QPageLayout& pageLayout)
    {
        // The walk comes first, into a buffer of its own, because only it finds out which pictures
        // and formats are needed, while the file lists those before the content. Swapping m_out
        // with an empty array redirects the primitive writers; the second swap gives the text of
        // the walk to `content` and the earlier output back to m_out.
        QByteArray content;
        std::swap(content, m_out);
        Container(m_document.rootFrame());
        std::swap(content, m_out);
        // Numbered after the walk but before the format table is written: a call to FormatIndex
        // after that table would hand out a number the file has no entry for.
        const qint32 root = FormatIndex(m_document.rootFrame()->frameFormat());

        String(m_document.Title());
        String(m_document.Author());
        // Milliseconds since the epoch, with -1 for no date. The reader takes any negative number
        // as no date, so a moment before 1970 comes back as none.
        I64(m_document.Created().isValid() ? m_document.Created().toMSecsSinceEpoch() : -1);
        PageLayout(pageLayout);
        String(m_document.defaultFont().toString());
        Double(m_document.documentMargin());
        Double(m_document.indentWidth());
        U32(static_cast<quint32>(m_images.size()));
        for (const QImage& image : m_images) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // A null image saves nothing, so `png` stays empty and a length of zero is written;
            // Reader::Image turns that back into a null image. The picture keeps its number either
            // way.
            image.save(&buffer, "PNG");
            Bytes(png);
        }
        U32(static_cast<quint32>(m_formats.size()));
        // Formats go out without a length in front: each starts with its type and its property
        // count, which is enough for the reader to find where it ends.
        for (const QByteArray& format : m_formats)
            m_out += format;
        I32(root);
        m_out += content;
        return m_out;
    }

private:
    void U8(quint8 v) { m_out.append(static_cast<char>(v)); }
    // Lowest byte first by shifting, so the file is the same whatever the machine's byte order.
    // For example 258, which is 0x102, becomes 02 01 00 00.
    void U32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void I32(qint32 v) { U32(static_cast<quint32>(v)); }
    void I64(qint64 v)
    {
        const auto u = static_cast<quint64>(v);
        U32(static_cast<quint32>(u & 0xFFFFFFFFu));
        U32(static_cast<quint32>(u >> 32));
    }
    // The bits themselves are stored, not a decimal text, so a finite value comes back exactly as
    // it was.
    void Double(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        I64(static_cast<qint64>(bits));
    }
    // The length in bytes goes first, so the data may hold anything, zero bytes included. For a
    // string it is the length of the UTF-8 form, not the number of characters.
    void Bytes(const QByteArray& bytes)
    {
        U32(static_cast<quint32>(bytes.size()));
        m_out += bytes;
    }
    void String(const QString& text) { Bytes(text.toUtf8()); }
    // Takes five bytes whether or not the colour is valid, so the reader needs no branch to stay
    // in step. An invalid colour must be told apart from black, hence the flag; channels are kept
    // with 8 bits each.
    void Color(const QColor& color)
    {
        U8(color.isValid() ? 1 : 0);
        U32(color.isValid() ? color.rgba() : 0);
    }

    void PageLayout(const QPageLayout& layout)
    {
        // The size is that of the page size itself, before the orientation turns it; the
        // orientation follows as a flag. The reader uses these two numbers to build the sheet only
        // when the id is the custom one, but checks their range in every case.
        const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
        I32(layout.pageSize().id());
        Double(size.width());
        Double(size.height());
        U8(layout.orientation() == QPageLayout::Landscape ? 1 : 0);
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        Double(margins.left());
        Double(margins.top());
        Double(margins.right());
        Double(margins.bottom());
    }

    // The format as the file keeps it: no object index (the reader makes its own objects),
    // an image named by its place in the file's pictures.
    QTextFormat Canonical(QTextFormat format)
    {
        // With the index left in, two tables of equal looks would give different bytes and be
        // stored twice; besides, the reader refuses a property with this id.
        format.clearProperty(QTextFormat::ObjectIndex);
        if (format.isImageFormat()) {
            const QString name = format.stringProperty(QTextFormat::ImageName);
            // Looked up by name, so a picture shown in ten places is stored once and all ten
            // formats get the same number.
            auto found = m_imageNames.find(name);
            if (found == m_imageNames.end()) {
                const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(name));
                QImage image;
                if (resource.metaType() == QMetaType::fromType<QImage>())
                    image = resource.value<QImage>();
                else if (resource.metaType() == QMetaType::fromType<QPixmap>())
                    image = resource.value<QPixmap>().toImage();
                // Also reached when the resource is neither an image nor a pixmap: a null image
                // takes the place, so that the number given to the name still points at an entry.
                m_images.push_back(image);
                found = m_imageNames.emplace(name, static_cast<int>(m_images.size()) - 1).first;
            }
            format.setProperty(QTextFormat::ImageName, kImageScheme + QString::number(found->second));
        }
        return format;
    }

    // The file's number of a format; `documentIndex`, the report's own number of it when
    // known, spares writing it out again.
    qint32 FormatIndex(const QTextFormat& format, int documentIndex = -1)
    {
        if (documentIndex >= 0) {
            // The quick way, by the report's own format number. It saves time only: a format that
            // comes without a number still finds its earlier entry through its bytes below.
            const auto known = m_byDocumentIndex.find(documentIndex);
            if (known != m_byDocumentIndex.end())
                return known->second;
        }
        // The format is written into a scratch buffer and its bytes serve as the key, so formats
        // count as equal when the file would hold the same for both. This works because
        // properties() is a map sorted by id, which gives equal formats an equal order. The call
        // may also add a picture, through Canonical.
        QByteArray bytes;
        std::swap(bytes, m_out);
        Format(Canonical(format));
        std::swap(bytes, m_out);
        auto found = m_formatIndex.find(bytes);
        if (found == m_formatIndex.end()) {
            m_formats.push_back(bytes);
            found = m_formatIndex.emplace(std::move(bytes), static_cast<qint32>(m_formats.size() - 1)).first;
        }
        if (documentIndex >= 0)
            m_byDocumentIndex.emplace(documentIndex, found->second);
        return found->second;
    }

    void Format(const QTextFormat& format)
    {
        I32(format.type());
        const QMap<int, QVariant> properties = format.properties();
        // The number of properties stands before them but is known only once each has been tried,
        // so the values are gathered aside. With four properties of which one is a gradient brush,
        // the count is 3 and the gradient leaves no trace.
        QByteArray values;
        std::swap(values, m_out);
        quint32 count = 0;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            count += Property(it.key(), it.value()) ? 1 : 0;
        std::swap(values, m_out);
        U32(count);
        m_out += values;
    }

    // Writes one property of a type the file knows; false (nothing written) for another.
    bool Property(int id, const QVariant& value)
    {
        // The type is matched exactly, without conversion. A branch that may still turn the value
        // down does so before head() writes anything; a head left behind by a refused value would
        // shift everything after it.
        const QMetaType type = value.metaType();
        const auto head = [&](ValueKind kind) {
            I32(id);
            U8(kind);
        };
        if (type == QMetaType::fromType<bool>()) {
            head(kBool);
            U8(value.toBool() ? 1 : 0);
        } else if (type == QMetaType::fromType<int>()) {
            head(kInt);
            I32(value.toInt());
        } else if (type == QMetaType::fromType<double>()) {
            head(kDouble);
            Double(value.toDouble());
        } else if (type == QMetaType::fromType<QString>()) {
            head(kString);
            String(value.toString());
        } else if (type == QMetaType::fromType<QStringList>()) {
            head(kStringList);
            const QStringList list = value.toStringList();
            U32(static_cast<quint32>(list.size()));
            for (const QString& text : list)
                String(text);
        } else if (type == QMetaType::fromType<QColor>()) {
            head(kColor);
            Color(value.value<QColor>());
        } else if (type == QMetaType::fromType<QBrush>()) {
            const QBrush brush = value.value<QBrush>();
            // Gradients and textures never come from a report's HTML.
            if (brush.style() > Qt::DiagCrossPattern)
                return false;
            head(kBrush);
            U8(static_cast<quint8>(brush.style()));
            Color(brush.color());
        } else if (type == QMetaType::fromType<QPen>()) {
            const QPen pen = value.value<QPen>();
            // Only the brush's colour is kept through the pen, so a pen painting with a gradient
            // or a texture is left out as a whole.
            if (pen.brush().style() > Qt::DiagCrossPattern)
                return false;
            head(kPen);
            U8(static_cast<quint8>(pen.style()));
            Double(pen.widthF());
            Color(pen.color());
        } else if (type == QMetaType::fromType<QTextLength>()) {
            head(kLength);
            const auto length = value.value<QTextLength>();
            U8(static_cast<quint8>(length.type()));
            Double(length.rawValue());
        } else if (type == QMetaType::fromType<QList<QTextLength>>() || IsLengthList(value)) {
            // Both ways of holding lengths become one kind in the file, each item a type byte and
            // a double. The reader gives back the list of variants for either.
            head(kLengthList);
            const QList<QTextLength> list = type == QMetaType::fromType<QList<QTextLength>>()
                ? value.value<QList<QTextLength>>()
                : LengthList(value.toList());
            U32(static_cast<quint32>(list.size()));
            for (const QTextLength& length : list) {
                U8(static_cast<quint8>(length.type()));
                Double(length.rawValue());
            }
        } else {
            return false;
        }
        return true;
    }

    // Writes the mark, the block format, the block's character format, the list number (with the
    // list's format when there is one) and the fragments. Reader::Block reads in this very order.
    void Block(const QTextBlock& block)
    {
        U8(kBlock);
        I32(FormatIndex(block.blockFormat(), block.blockFormatIndex()));
        I32(FormatIndex(block.charFormat(), block.charFormatIndex()));
        QTextList* list = block.textList();
        if (list) {
            // Lists are numbered 0, 1, 2 in the order first met, since the size is taken before
            // the new entry goes in. The reader relies on this: a number one past its known lists
            // means a new list.
            auto found = m_lists.find(list);
            if (found == m_lists.end())
                found = m_lists.emplace(list, static_cast<qint32>(m_lists.size())).first;
            I32(found->second);
            // Repeated for each block of the list, not just the first. The reader creates the list
            // from the first and only checks the later ones.
            I32(FormatIndex(list->format()));
        } else {
            I32(-1);
        }
        // Gathered before writing because their number goes first and the block offers only an
        // iterator. The iterator's invalid fragments are left out of both the count and the text.
        std::vector<QTextFragment> fragments;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid())
                fragments.push_back(it.fragment());
        U32(static_cast<quint32>(fragments.size()));
        for (const QTextFragment& fragment : fragments) {
            I32(FormatIndex(fragment.charFormat(), fragment.charFormatIndex()));
            String(fragment.text());
        }
    }

    void Container(QTextFrame* frame) { Items(frame->begin()); }

    // Blocks, tables and frames in order, up to their end mark: a frame's or a cell's.
    void Items(QTextFrame::iterator it)
    {
        // The iterator passes a child frame in a single step, so what is inside it is written by
        // the recursive call, through Container or Table, between the child's mark and its own end
        // mark.
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    Table(table);
                else {
                    U8(kFrame);
                    I32(FormatIndex(child->frameFormat()));
                    Container(child);
                }
            } else {
                Block(it.currentBlock());
            }
        }
        U8(kEnd);
    }

    void Table(QTextTable* table)
    {
        U8(kTable);
        I32(FormatIndex(table->format()));
        U32(static_cast<quint32>(table->rows()));
        U32(static_cast<quint32>(table->columns()));
        // Every cell's spans and format first, then their contents: the reader merges and
        // finds the cells once, before anything goes into them.
        std::vector<QTextTableCell> cells;
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // At a position inside a merged cell cellAt returns that cell, with the row and
                // column of its top left corner. For a cell at (0, 0) spanning two columns, the
                // look at (0, 1) yields column 0 and is skipped, so each cell is written once, row
                // by row.
                if (cell.row() != row || cell.column() != column)
                    continue; // covered by a merged cell
                U32(static_cast<quint32>(cell.rowSpan()));
                U32(static_cast<quint32>(cell.columnSpan()));
                I32(FormatIndex(cell.format()));
                cells.push_back(cell);
            }
        }
        for (const QTextTableCell& cell : cells)
            CellContent(table, cell);
    }

    // A cell's blocks and frames, in order.
    void CellContent(QTextTable*, const QTextTableCell& cell) { Items(cell.begin()); }

    const ReportDocument& m_document;
    // Where the primitive writers append at the moment. Run, FormatIndex and Format swap it for a
    // scratch buffer and must swap it back before returning.
    QByteArray m_out;
    std::vector<QByteArray> m_formats;
    std::map<QByteArray, qint32> m_formatIndex;
    std::unordered_map<int, qint32> m_byDocumentIndex;
    std::map<QString, int> m_imageNames;
    std::vector<QImage> m_images;
    // The pointers serve only to recognise a list again. The numbers follow the order of the walk,
    // so the order of addresses in the map has no effect on the file.
    std::map<QTextList*, qint32> m_lists;
};

// ---- Reading ----

class Reader {
public:
    // Keeps a view of the bytes and a reference to the callback without copying either, so both
    // must outlive the reader.
    Reader(QByteArrayView bytes, const PreparedReportProgress& progress)
        : m_bytes(bytes)
        , m_progress(progress)
    {
    }

    PreparedReportContent Run()
    {
        PreparedReportContent content;
        content.document = std::make_unique<ReportDocument>(QStringList());
        ReportDocument& document = *content.document;
        m_document = &document;
        const QString title = String();
        const QString author = String();
        const qint64 created = I64();
        content.pageLayout = PageLayout();
        QFont font;
        if (!font.fromString(String()))
            Refuse();
        const double margin = Magnitude();
        const double indent = Magnitude();
        if (margin < 0 || indent < 0)
            Refuse();

        // Pictures, then formats, then content: Format() checks image names against m_images, and
        // the content refers to formats by number, so each part must be complete before the next
        // is read. A picture takes at least the 4 bytes of its length, a format 8: its type and
        // its count.
        const quint32 images = Count(kPreparedReportMaxImages, 4);
        for (quint32 i = 0; i < images; ++i)
            document.addResource(QTextDocument::ImageResource, QUrl(kImageScheme + QString::number(i)), Image(Bytes()));
        m_images = static_cast<int>(images);

        const quint32 formats = Count(kPreparedReportMaxFormats, 8);
        m_formats.reserve(formats);
        for (quint32 i = 0; i < formats; ++i)
            m_formats.push_back(Format());
        // A table's format is a frame format as well, so the object type is checked too; only a
        // plain frame may be the root.
        const QTextFormat& root = FormatAt(I32());
        if (!root.isFrameFormat() || root.objectType() != QTextFormat::NoObject)
            Refuse();

        document.setDefaultFont(font);
        document.setDocumentMargin(margin);
        document.setIndentWidth(indent);
        // Set before anything is inserted, so that building the report does not record an undo
        // step for its changes.
        document.setUndoRedoEnabled(false);
        document.rootFrame()->setFrameFormat(root.toFrameFormat());
        QTextCursor cursor(&document);
        // One edit for the whole report: the toolkit rescans all of a document's frames at
        // the end of every edit that adds one (a table, a merge of cells), which made the
        // reading take a time growing with the square of the report.
        cursor.beginEditBlock();
        // If this throws, the edit is never closed, but the half-built document goes away with
        // `content`, so no caller gets to see it.
        Container(cursor, 0);
        cursor.endEditBlock();
        // The content has closed its last container; bytes left over mean that the file is not
        // what the writer makes, and it is refused even though a report was built.
        if (m_at != m_bytes.size())
            Refuse();

        document.SetTitle(title);
        document.SetAuthor(author);
        document.SetCreated(created >= 0 ? QDateTime::fromMSecsSinceEpoch(created) : QDateTime());
        // Comes last, since building the report marks it as modified and a freshly opened one
        // should not count as changed.
        document.setModified(false);
        return content;
    }

private:
    qsizetype Left() const { return m_bytes.size() - m_at; }
    // The bytes are taken only after this check, in U8, U32 and Bytes; the other readers are built
    // on those. Comparing with what is left, rather than adding to m_at, cannot overflow for a
    // huge length.
    void Need(qsizetype count)
    {
        if (count < 0 || count > Left())
            Refuse();
    }
    quint8 U8()
    {
        Need(1);
        return static_cast<quint8>(m_bytes[m_at++]);
    }
    quint32 U32()
    {
        Need(4);
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(static_cast<quint8>(m_bytes[m_at + i])) << (8 * i);
        m_at += 4;
        return v;
    }
    qint32 I32() { return static_cast<qint32>(U32()); }
    qint64 I64()
    {
        // Two statements on purpose: within one expression the order of the two reads would be up
        // to the compiler, and the halves could be swapped.
        const quint64 low = U32();
        const quint64 high = U32();
        return static_cast<qint64>(low | (high << 32));
    }
    double Double()
    {
        const auto bits = static_cast<quint64>(I64());
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A length, size or position: finite and within any page.
    double Magnitude()
    {
        // Infinity and NaN are refused here, before the layout computes with them; negative values
        // pass, and callers that cannot take them check for that themselves.
        const double v = Double();
        if (!std::isfinite(v) || std::abs(v) > kMaxMagnitude)
            Refuse();
        return v;
    }
    // A count of things of at least `leastBytes` each, at most `most`.
    quint32 Count(qint64 most, qint64 leastBytes)
    {
        // Run before memory is reserved or a loop starts, so a false count costs nothing. With 10
        // bytes left and items of at least 4 bytes, a count of 2 passes and 3 is refused, as 12
        // bytes cannot be there. The product is taken in 64 bits so that it cannot wrap.
        const quint32 count = U32();
        if (count > most || qint64(count) * leastBytes > Left())
            Refuse();
        return count;
    }
    QByteArray Bytes()
    {
        const quint32 size = U32();
        Need(size);
        QByteArray bytes(m_bytes.data() + m_at, size);
        m_at += size;
        return bytes;
    }
    QString String() { return QString::fromUtf8(Bytes()); }
    QColor Color()
    {
        const quint8 valid = U8();
        const quint32 rgba = U32();
        if (valid > 1)
            Refuse();
        return valid ? QColor::fromRgba(rgba) : QColor();
    }

    // Mirrors Writer::PageLayout. All fields are read first and checked together, so the position
    // in the file does not depend on their values.
    QPageLayout PageLayout()
    {
        const qint32 id = I32();
        const double width = Magnitude();
        const double height = Magnitude();
        const quint8 landscape = U8();
        const double left = Magnitude();
        const double top = Magnitude();
        const double right = Magnitude();
        const double bottom = Magnitude();
        // A sheet between a card and a roll of drawings, its printable part at least 2 cm.
        const auto sheet = [](double side) { return side >= 20 && side <= 5000; };
        if (id < 0 || id > QPageSize::LastPageSize || !sheet(width) || !sheet(height) || landscape > 1 || left < 0
            || top < 0 || right < 0 || bottom < 0)
            Refuse();
        const QPageSize size = id == QPageSize::Custom ? QPageSize(QSizeF(width, height), QPageSize::Millimeter)
                                                       : QPageSize(static_cast<QPageSize::PageSizeId>(id));
        const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
        // The paper as it lies, with the orientation applied. For A4 in landscape that is 297 by
        // 210 mm, so left and right margins may add up to 277 mm at most, top and bottom to 190
        // mm.
        const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
        if (left + right > paper.width() - 20 || top + bottom > paper.height() - 20)
            Refuse();
        // setMargins turns down margins below the layout's minimum, so the minimum is zero before
        // the file's margins are set.
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF(left, top, right, bottom));
        return layout;
    }

    QImage Image(const QByteArray& png)
    {
        // The writer's form of a picture it had no image for, which is no damage.
        if (png.isEmpty())
            return {};
        QBuffer buffer;
        buffer.setData(png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        // Taken from the picture's header, before any pixels are decoded: a tiny file may declare
        // an enormous picture, and this refuses it without allocating its memory. An unreadable
        // header gives an invalid size and is refused as well.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > kPreparedReportMaxImageSide
            || size.height() > kPreparedReportMaxImageSide)
            Refuse();
        QImage image = reader.read();
        if (image.isNull())
            Refuse();
        return image;
    }

    QTextFormat Format()
    {
        // Cells and pictures are character formats and tables are frame formats; what sets them
        // apart is the object type among the properties, so four types are enough.
        const qint32 type = I32();
        if (type != QTextFormat::BlockFormat && type != QTextFormat::CharFormat && type != QTextFormat::ListFormat
            && type != QTextFormat::FrameFormat)
            Refuse();
        QTextFormat format(type);
        // The smallest property takes 6 bytes: 4 for the id, 1 for the kind and 1 for a bool.
        const quint32 count = Count(kMaxProperties, 6);
        for (quint32 i = 0; i < count; ++i) {
            const qint32 id = I32();
            // The object index is the reader's own; a property has a positive id.
            if (id <= QTextFormat::ObjectIndex)
                Refuse();
            format.setProperty(id, Value());
        }
        // Can be asked only after all properties are in, since one of them is what makes the
        // format a picture's.
        if (format.isImageFormat()) {
            // Only the file's own pictures.
            const QString name = format.stringProperty(QTextFormat::ImageName);
            bool ok = false;
            // Without the prefix `ok` stays false and the name is refused. With three pictures in
            // the file "zrp-image:2" passes and "zrp-image:3" does not.
            const int index = name.startsWith(kImageScheme) ? name.mid(kImageScheme.size()).toInt(&ok) : -1;
            if (!ok || index < 0 || index >= m_images)
                Refuse();
        }
        return format;
    }

    QTextLength Length()
    {
        const quint8 type = U8();
        const double value = Magnitude();
        if (type > QTextLength::PercentageLength)
            Refuse();
        return QTextLength(static_cast<QTextLength::Type>(type), value);
    }

    QVariant Value()
    {
        // Each case reads just what Writer::Property wrote behind that kind. An unknown kind
        // cannot be skipped, as its length is unknown, so it ends the reading.
        switch (U8()) {
        case kBool: {
            const quint8 v = U8();
            if (v > 1)
                Refuse();
            return QVariant(v == 1);
        }
        case kInt: {
            const qint32 v = I32();
            // Widened to 64 bits first: the smallest 32-bit number has no positive counterpart,
            // and abs on it would be undefined.
            if (std::abs(qint64(v)) > qint64(kMaxMagnitude))
                Refuse();
            return QVariant(v);
        }
        case kDouble: return QVariant(Magnitude());
        case kString: return QVariant(String());
        case kStringList: {
            const quint32 count = Count(kMaxListItems, 4);
            QStringList list;
            for (quint32 i = 0; i < count; ++i)
                list << String();
            return QVariant(list);
        }
        case kColor: return QVariant(Color());
        case kBrush: {
            const quint8 style = U8();
            const QColor color = Color();
            if (style > Qt::DiagCrossPattern)
                Refuse();
            return QVariant(QBrush(color, static_cast<Qt::BrushStyle>(style)));
        }
        case kPen: {
            const quint8 style = U8();
            const double width = Magnitude();
            const QColor color = Color();
            if (style > Qt::DashDotDotLine || width < 0)
                Refuse();
            QPen pen(color);
            pen.setStyle(static_cast<Qt::PenStyle>(style));
            pen.setWidthF(width);
            return QVariant(pen);
        }
        case kLength: return QVariant::fromValue(Length());
        case kLengthList: {
            // Kept as the toolkit keeps a table's column widths: a list of variants.
            const quint32 count = Count(kPreparedReportMaxColumns, 9);
            QVariantList list;
            for (quint32 i = 0; i < count; ++i)
                list << QVariant::fromValue(Length());
            return QVariant(list);
        }
        default: Refuse();
        }
    }

    const QTextFormat& FormatAt(qint32 index) const
    {
        // The reference returned points into m_formats and stays good while the content is read,
        // because Run fills that vector completely beforehand; adding formats later would leave
        // callers with dangling references.
        if (index < 0 || index >= static_cast<qint32>(m_formats.size()))
            Refuse();
        return m_formats[static_cast<std::size_t>(index)];
    }
    QTextCharFormat CharFormatAt(qint32 index) const
    {
        const QTextFormat& format = FormatAt(index);
        // Formats of pictures and of cells pass too, being character formats. The result is a
        // copy, which lets Block change it without touching the table of formats.
        if (!format.isCharFormat())
            Refuse();
        return format.toCharFormat();
    }

    // Fills a frame, a table's cell or the report from `cursor`, which stands in the
    // container's first (empty) block. Blocks and frames come in the order of the
    // report's frame iterator: two frames may follow each other, or begin or end a
    // container, with no block between (the layout's empty block that holds the next
    // frame's start is no block of the iterator's).
    void Container(QTextCursor& cursor, int depth)
    {
        // Bounds the recursion through Table and Frame, so a file of endlessly nested frames is
        // refused instead of using up the stack.
        if (depth > kMaxDepth)
            Refuse();
        bool used = false; // the cursor's block has taken a block of the file
        // Ends only at the end mark or by a refusal; running out of bytes refuses in U8.
        for (;;) {
            const quint8 item = U8();
            if (item == kEnd)
                break;
            if (item == kBlock) {
                // The container already has one empty block, which the first block of the file
                // fills. After a table the same holds for the block behind it: for block, table,
                // block only existing blocks are filled, and no empty paragraph is added.
                if (used)
                    cursor.insertBlock();
                Block(cursor);
                used = true;
            } else if (item == kTable || item == kFrame) {
                QTextFrame* child = item == kTable ? Table(cursor, depth) : Frame(cursor, depth);
                // The (empty) block after the frame, in `frame` by construction (asking
                // the cursor for its frame would walk the whole report again).
                cursor.setPosition(child->lastPosition() + 1);
                used = false;
            } else {
                Refuse();
            }
        }
    }

    void Block(QTextCursor& cursor)
    {
        // Counts blocks over the whole report, those in cells and frames included. The progress
        // below is in thousandths of the bytes read; the size cannot be zero there, since bytes
        // were read to reach this point.
        if (++m_blocks > kPreparedReportMaxBlocks)
            Refuse();
        // Often enough to keep a window alive, seldom enough to cost nothing.
        if (m_progress && m_blocks % 256 == 0)
            m_progress(static_cast<int>(m_at * 1000 / m_bytes.size()));
        const QTextFormat& blockFormat = FormatAt(I32());
        if (!blockFormat.isBlockFormat())
            Refuse();
        // A new block takes the list of the one before it: out of it first, as removing
        // changes its indent.
        if (QTextList* present = cursor.block().textList())
            present->remove(cursor.block());
        cursor.setBlockFormat(blockFormat.toBlockFormat());
        // What makes the block a table's cell (its kind and spans) is the table's own, not
        // the file's: a cell told other spans than its table has breaks the layout.
        QTextCharFormat blockChars = CharFormatAt(I32());
        const QTextCharFormat present = cursor.blockCharFormat();
        for (const int property :
            {int(QTextFormat::ObjectType), int(QTextFormat::TableCellRowSpan), int(QTextFormat::TableCellColumnSpan)}) {
            if (present.hasProperty(property))
                blockChars.setProperty(property, present.property(property));
            else
                blockChars.clearProperty(property);
        }
        cursor.setBlockCharFormat(blockChars);
        // With two lists known, 0 and 1 join the block to one of them, 2 starts a new list, and 3
        // is refused, as the writer never leaves a gap. -1 means no list, and then no format
        // number follows.
        const qint32 list = I32();
        if (list >= 0) {
            const QTextFormat& listFormat = FormatAt(I32());
            if (!listFormat.isListFormat() || list > static_cast<qint32>(m_lists.size()))
                Refuse();
            if (list == static_cast<qint32>(m_lists.size()))
                m_lists.push_back(cursor.createList(listFormat.toListFormat()));
            else
                m_lists[static_cast<std::size_t>(list)]->add(cursor.block());
        } else if (list != -1) {
            Refuse();
        }
        // A fragment takes at least 8 bytes: its format's number and the length of its text.
        const quint32 fragments = Count(kPreparedReportMaxBlocks, 8);
        for (quint32 i = 0; i < fragments; ++i) {
            QTextCharFormat format = CharFormatAt(I32());
            // Text is text or a picture, never a cell.
            format.clearProperty(QTextFormat::TableCellRowSpan);
            format.clearProperty(QTextFormat::TableCellColumnSpan);
            if (format.objectType() != QTextFormat::ImageObject)
                format.clearProperty(QTextFormat::ObjectType);
            QString text = String();
            // A fragment never ends a paragraph or a frame: such characters would make
            // blocks the file does not list.
            for (QChar& c : text) {
                // One character is replaced by one space, so the length stays as it was. A line
                // separator is not among them: it breaks a line within the paragraph and starts no
                // new block.
                const char16_t u = c.unicode();
                if (u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1
                    || u == 0xFDEF)
                    c = QLatin1Char(' ');
            }
            cursor.insertText(text, format);
        }
    }

    QTextFrame* Table(QTextCursor& cursor, int depth)
    {
        const QTextFormat& format = FormatAt(I32());
        if (!format.isTableFormat())
            Refuse();
        // Read plainly and checked together below. The product is taken in 64 bits, as two large
        // 32-bit numbers could wrap to a small one. The cell limit is shared by all tables of the
        // report, nested ones included, so each table may use only what the earlier ones left.
        const quint32 rows = U32();
        const quint32 columns = U32();
        if (rows == 0 || columns == 0 || columns > kPreparedReportMaxColumns
            || qint64(rows) * columns > kPreparedReportMaxCells - m_cells || qint64(rows) * columns > Left())
            Refuse();
        m_cells += qint64(rows) * columns;
        QTextTable* table
            = cursor.insertTable(static_cast<int>(rows), static_cast<int>(columns), format.toTableFormat());
        // Spans and formats of all cells, merged before any cell is looked up: a table
        // looks its cells up again after every change inside it.
        std::vector<bool> covered(std::size_t(rows) * columns, false);
        // Holds a cell's place and format until every merge is done, when it can be looked up.
        struct Head {
            int row;
            int column;
            QTextCharFormat format;
        };
        std::vector<Head> heads;
        for (quint32 row = 0; row < rows; ++row) {
            for (quint32 column = 0; column < columns; ++column) {
                // The file has no entry for a position under a merged cell, just as Writer::Table
                // skipped it; reading one here would take the next cell's spans for this one's.
                if (covered[std::size_t(row) * columns + column])
                    continue;
                const quint32 rowSpan = U32();
                const quint32 columnSpan = U32();
                // Subtracting is sound because row and column are inside the table, while row +
                // rowSpan could wrap around. In a table of 4 rows a cell in row 2, counted from 0,
                // may span 2 rows at most.
                if (rowSpan == 0 || columnSpan == 0 || rowSpan > rows - row || columnSpan > columns - column)
                    Refuse();
                for (quint32 r = row; r < row + rowSpan; ++r)
                    for (quint32 c = column; c < column + columnSpan; ++c) {
                        // Spans that fit the table can still overlap. With two columns, a cell at
                        // (0, 1) spanning two rows covers (1, 1); a cell at (1, 0) spanning two
                        // columns would take it again and is refused before mergeCells sees it.
                        if (covered[std::size_t(r) * columns + c])
                            Refuse();
                        covered[std::size_t(r) * columns + c] = true;
                    }
                if (rowSpan > 1 || columnSpan > 1)
                    table->mergeCells(static_cast<int>(row), static_cast<int>(column), static_cast<int>(rowSpan),
                        static_cast<int>(columnSpan));
                const QTextCharFormat cellFormat = CharFormatAt(I32());
                if (!cellFormat.isTableCellFormat())
                    Refuse();
                heads.push_back({static_cast<int>(row), static_cast<int>(column), cellFormat});
            }
        }
        // Three passes over the cells: look all up, set all formats, then fill them. Looking up
        // before the formats are set spares the table a fresh search for each cell.
        std::vector<QTextTableCell> cells;
        cells.reserve(heads.size());
        for (const Head& head : heads)
            cells.push_back(table->cellAt(head.row, head.column));
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i].setFormat(heads[i].format);
        for (const QTextTableCell& cell : cells) {
            // Asked for when the cell's turn comes and not earlier, since filling the cells before
            // it moves its position in the text.
            QTextCursor inside = cell.firstCursorPosition();
            Container(inside, depth + 1);
        }
        return table;
    }

    QTextFrame* Frame(QTextCursor& cursor, int depth)
    {
        const QTextFormat& format = FormatAt(I32());
        // A table's format would pass as a frame format, but a table needs a grid and cells, so it
        // may come only under its own mark.
        if (!format.isFrameFormat() || format.objectType() != QTextFormat::NoObject)
            Refuse();
        QTextFrame* frame = cursor.insertFrame(format.toFrameFormat());
        QTextCursor inside = frame->firstCursorPosition();
        Container(inside, depth + 1);
        return frame;
    }

    QByteArrayView m_bytes;
    const PreparedReportProgress& m_progress;
    // Stays between 0 and the size of m_bytes: it moves only after Need has agreed.
    qsizetype m_at = 0;
    ReportDocument* m_document = nullptr;
    std::vector<QTextFormat> m_formats;
    // The place in the vector is the list's number in the file. The document owns the lists.
    std::vector<QTextList*> m_lists;
    int m_images = 0;
    qint64 m_blocks = 0;
    qint64 m_cells = 0;
};

// 8 bytes of mark and 4 of version, 12 in all. They stay outside the compression, so the kind of
// file and its version can be told without inflating anything.
constexpr qsizetype kHeaderSize = sizeof kMagic + 4;

} // namespace

QByteArray WritePreparedReport(const ReportDocument& document, const QPageLayout& pageLayout)
{
    QByteArray bytes(kMagic, sizeof kMagic);
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((kVersion >> (8 * i)) & 0xFF));
    bytes += ZlibCompress(Writer(document).Run(pageLayout), CompressionLevel::Default);
    return bytes;
}

PreparedReportContent ReadPreparedReport(QByteArrayView bytes, const PreparedReportProgress& progress)
{
    // The size is tested first because memcmp reads the whole mark. The order of the checks
    // decides which message the user gets: a foreign file is called foreign, however large it is,
    // and a report of another format version is named as such before its body is touched.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        Refuse(QStringLiteral("Файл не является подготовленным отчётом Zorvan. Выберите файл *.zrp, сохранённый "
                              "из окна просмотра отчёта."));
    quint32 version = 0;
    for (int i = 0; i < 4; ++i)
        version |= quint32(static_cast<quint8>(bytes[qsizetype(sizeof kMagic) + i])) << (8 * i);
    if (version != kVersion)
        Refuse(QStringLiteral("Подготовленный отчёт сохранён более новой версией программы (формат %1). Обновите "
                              "программу, чтобы открыть его.")
                   .arg(version));
    if (bytes.size() > kPreparedReportMaxFileBytes)
        Refuse(QStringLiteral("Файл подготовленного отчёта слишком велик (больше %1): такой отчёт программа не "
                              "сохраняет.")
                   .arg(ByteSizeText(kPreparedReportMaxFileBytes)));
    QByteArray body;
    try {
        // The limit is on the inflated size, as a small file can inflate to an enormous one. A
        // failure to inflate is reported as a damaged file.
        body = ZlibInflate(bytes.sliced(kHeaderSize).toByteArray(), kPreparedReportMaxBodyBytes);
    } catch (const ZlibError&) {
        Refuse();
    }
    // `body` has to live until Run returns, since the reader only views it; the finished report
    // has its own document and needs the bytes no longer.
    PreparedReportContent content = Reader(body, progress).Run();
    // Block reports only at every 256th block, so this is what brings the progress to its end; for
    // a report of 100 blocks it is the only call.
    if (progress)
        progress(1000);
    return content;
}

void SavePreparedReport(const ReportDocument& document, const QPageLayout& pageLayout, const QString& path)
{
    // The bytes are complete before the save begins, so a failure while writing the report cannot
    // touch an existing file. An error of the save itself is passed on to the caller.
    SaveFileAtomically(path, WritePreparedReport(document, pageLayout));
}

PreparedReportContent LoadPreparedReport(const QString& path, const PreparedReportProgress& progress)
{
    // The limit is given to the read itself, so an oversized file is turned away here with a
    // message that names it. ReadPreparedReport checks the size again for callers who bring their
    // own bytes.
    const FileRead read = ReadRegularFile(path, kPreparedReportMaxFileBytes);
    const QString name = QFileInfo(path).fileName();
    if (read.failure == FileReadFailure::TooLarge)
        throw PreparedReportError(QStringLiteral("Файл \"%1\" слишком велик для подготовленного отчёта (больше %2).")
                                      .arg(name, ByteSizeText(kPreparedReportMaxFileBytes)));
    if (!read.Ok())
        throw PreparedReportError(QStringLiteral("Не удалось прочитать файл \"%1\": %2.").arg(name, read.reason));
    // Only the reader's own refusals are caught, to add a second line with the file's name, which
    // ReadPreparedReport does not know.
    try {
        return ReadPreparedReport(read.bytes, progress);
    } catch (const PreparedReportError& error) {
        throw PreparedReportError(QStringLiteral("%1\nФайл: %2").arg(error.message(), name));
    }
}

} // namespace zorvan
