/*
 * Holds a data table in memory as typed fields and rows of cells, and moves it between that form
 * and an XML data packet. A load builds a separate table, turns each attribute text into a typed
 * cell through Convert, and replaces the current content only when the whole document has been
 * accepted. Edits by SetValue pass through the same Convert, and CellText is the way back to text
 * for display and for saving. Each row holds one cell per field, and an invalid QVariant stands
 * for null. Edits and added or removed rows raise a change count, which a finished load or save
 * sets back to zero.
 */
#include "platform/data_packet.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

#include <pugixml.hpp>

#include "platform/atomic_save.h"
#include "platform/file_read.h"
#include "platform/xml.h"

namespace zorvan {

namespace {

// A reference table is a few hundred rows; anything far beyond is no table of ours.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// What one table may hold, checked before a row is made: every row has a cell for every
// field, so the cells bound the memory whatever the file's size.
constexpr qint64 kMaxFields = 1000;
constexpr qint64 kMaxRows = 200000;
// With this limit a table may have 10 fields at 200000 rows, or 1000 fields at 2000 rows, but not
// both maximums at once, which would be 200 million cells.
constexpr qint64 kMaxCells = 2000000;
// The elements of the document are its fields and rows and a few more; "<" signs far
// beyond them (end tags count twice) are a flood, refused before parsing.
constexpr qint64 kMaxMarkup = 2 * (kMaxFields + kMaxRows) + 64;

// The Russian locale is named outright, so the digit grouping in a message does not depend on the
// system settings.
QString Thousands(qint64 value)
{
    return QLocale(QLocale::Russian).toString(value);
}

// The argument continues the words "В таблице", so it must be a phrase that fits there. The
// function does not return, and the loader relies on that to stop before it makes any rows.
[[noreturn]] void TooMany(const QString& what)
{
    throw DataPacketError(QStringLiteral("В таблице %1, таблиц такого размера не бывает: файл повреждён или составлен "
                                         "не для этой программы; замените его таблицей из поставки программы")
                              .arg(what));
}

const char kRoot[] = "DATAPACKET";
// Compared without regard to case when read, and written in exactly this spelling.
const char kAutoIncSubtype[] = "Autoinc";
// Holds the next number to give out, not the last one given: a table whose greatest number is 5 is
// saved with at least 6 here.
const char kAutoIncParam[] = "AUTOINCVALUE";

// The bounds have a meaning for Integer only; other kinds leave them at zero, and Convert does not
// look at them there.
struct TypeInfo {
    DataFieldKind kind;
    qlonglong min = 0;
    qlonglong max = 0;
};

// Case is ignored for the lookup only. The field keeps the type as it was spelled, so a saved file
// repeats the spelling it was loaded with. An unknown type gives nullopt, and the caller decides
// how to report it.
std::optional<TypeInfo> TypeOf(const QString& type)
{
    const QString t = type.toLower();
    auto integer = [](qlonglong min, qlonglong max) { return TypeInfo {DataFieldKind::Integer, min, max}; };
    if (t == u"i1")
        return integer(-128, 127);
    if (t == u"ui1")
        return integer(0, 255);
    if (t == u"i2")
        return integer(-32768, 32767);
    if (t == u"ui2")
        return integer(0, 65535);
    if (t == u"i4")
        return integer(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (t == u"ui4")
        return integer(0, std::numeric_limits<quint32>::max());
    if (t == u"i8")
        return integer(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    // The four number types share one kind and are held as double; a value of an r4 field is not
    // rounded to single precision.
    if (t == u"r8" || t == u"r4" || t == u"fixed" || t == u"fixedfmt")
        return TypeInfo {DataFieldKind::Real};
    if (t == u"string" || t == u"string.uni")
        return TypeInfo {DataFieldKind::Text};
    if (t == u"boolean")
        return TypeInfo {DataFieldKind::Boolean};
    if (t == u"date")
        return TypeInfo {DataFieldKind::Date};
    if (t == u"time")
        return TypeInfo {DataFieldKind::Time};
    if (t == u"datetime")
        return TypeInfo {DataFieldKind::DateTime};
    return std::nullopt;
}

// Both ways of making a field go through this check, which is why Convert and AppendRow can later
// dereference TypeOf(field.type) without testing it again.
TypeInfo CheckedType(const QString& type, const QString& fieldName)
{
    const std::optional<TypeInfo> info = TypeOf(type);
    if (!info) {
        throw DataPacketError(QStringLiteral("Поле «%1» имеет неизвестный тип «%2»").arg(fieldName, type));
    }
    return *info;
}

// A surrogate pair counts as one character: a letter followed by an emoji takes three UTF-16 units
// and gives 2. An unpaired surrogate still counts as one, so no unit slips past the width limit.
qsizetype CharacterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

QString Blankless(const QString& text)
{
    return text.trimmed();
}

// Base 10 is fixed, so "010" is ten and "0x10" is refused. Blanks around the number are allowed; a
// fraction such as "1.0" or a number beyond 64 bits gives nullopt.
std::optional<qlonglong> ParseWhole(const QString& text)
{
    bool ok = false;
    const qlonglong value = Blankless(text).toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// Failure comes back in two forms: nullopt for a wrong length or bad milliseconds, and an invalid
// QTime for a text of eight characters that is no time. Callers must test for both.
std::optional<QTime> ParseTime(const QString& text)
{
    // "hh:mm:ss", optionally followed by milliseconds "zzz".
    if (text.size() == 8)
        return QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (text.size() == 11) {
        const QTime time = QTime::fromString(text.left(8), QStringLiteral("hh:mm:ss"));
        const std::optional<qlonglong> ms = ParseWhole(text.mid(8));
        // ParseWhole accepts a sign and leading blanks, so the range test alone would let "-00" or
        // " 50" through; the first character must therefore be a digit. "12:30:05250" is read as
        // 12:30:05 and 250 ms.
        if (!time.isValid() || !ms || *ms < 0 || *ms > 999 || !text.mid(8).front().isDigit())
            return std::nullopt;
        return time.addMSecs(static_cast<int>(*ms));
    }
    return std::nullopt;
}

QString TimeText(const QTime& time)
{
    // Milliseconds are written only when there are any, and padded to three digits because
    // ParseTime tells the two forms apart by length: 7 ms after 08:15:00 gives "08:15:00007".
    QString text = time.toString(QStringLiteral("hh:mm:ss"));
    if (time.msec() != 0)
        text += QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
    return text;
}

QString RealText(double value)
{
    // The shortest digits that read back as the same double: 0.1 is written as "0.1", not as
    // 0.10000000000000001, and a load and save does not shift the value.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The value of a cell from the text of its attribute (a file) or from what an editor
// gives (a text parsed, or a typed value). Raises DataPacketError with `where` for a
// value that does not fit.
QVariant Convert(const DataPacketField& field, const QVariant& value, const QString& where)
{
    if (!value.isValid() || value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = value.toString();
    // Blank text clears a cell of any kind but Text, so an emptied number becomes null instead of
    // an error. A Text cell keeps blanks and the empty text as real values.
    if (field.kind != DataFieldKind::Text && isText && Blankless(text).isEmpty())
        return {};

    auto refuse = [&](const QString& what) -> DataPacketError {
        // Both parts are filled in by one arg call, so a "%1" or "%2" inside the user's text is
        // left alone and not taken for a placeholder.
        return DataPacketError(QStringLiteral("%1: %2").arg(where, what));
    };
    switch (field.kind) {
    case DataFieldKind::Text: {
        // The width is counted in characters, not UTF-16 units or bytes; zero means no limit. Text
        // that is too long is refused, not cut.
        if (field.width > 0 && CharacterCount(text) > field.width) {
            throw refuse(
                QStringLiteral("текст длиннее %1 символов, допустимых для поля «%2»").arg(field.width).arg(field.name));
        }
        return text;
    }
    case DataFieldKind::Integer: {
        std::optional<qlonglong> number;
        if (isText) {
            number = ParseWhole(text);
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            // A double counts as whole only without a fraction: 3.0 gives 3, 3.5 is refused. The
            // bound stays below the 64-bit limit of about 9.223e18, because casting a double
            // outside that range is undefined behaviour.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
                number = static_cast<qlonglong>(d);
        } else {
            bool ok = false;
            const qlonglong n = value.toLongLong(&ok);
            if (ok)
                number = n;
        }
        if (!number)
            throw refuse(QStringLiteral("«%1» не является целым числом").arg(text));
        // The kind alone does not give the range; it comes from the declared type. "300" is a
        // whole number, yet a ui1 field refuses it because its range ends at 255.
        const TypeInfo info = *TypeOf(field.type);
        if (*number < info.min || *number > info.max) {
            throw refuse(QStringLiteral("число %1 вне допустимого для поля «%2» диапазона (от %3 до %4)")
                             .arg(*number)
                             .arg(field.name)
                             .arg(info.min)
                             .arg(info.max));
        }
        return *number;
    }
    case DataFieldKind::Real: {
        double number = 0;
        bool ok = false;
        if (isText) {
            ok = xml::VarIsDouble(text, number);
        } else {
            number = value.toDouble(&ok);
        }
        // Infinity and NaN are refused whether they came as text or as a number. NaN would also
        // break SameCell, since it is not equal to itself and each repeated edit would count as a
        // change.
        if (!ok || !std::isfinite(number))
            throw refuse(QStringLiteral("«%1» не является числом").arg(text));
        return number;
    }
    case DataFieldKind::Boolean: {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        const QString word = Blankless(text);
        if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Numbers are accepted besides the two words: "0" is false, and any other whole number,
        // such as "-1", is true. CellText writes the words, so such a cell changes its spelling at
        // the next save.
        if (const std::optional<qlonglong> n = ParseWhole(word))
            return *n != 0;
        throw refuse(QStringLiteral("«%1» не является логическим значением").arg(text));
    }
    case DataFieldKind::Date: {
        if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
            return value.toDate();
        // The text must be exactly year, month and day without separators, and a day that exists:
        // "20240229" is accepted, "20230229" is refused.
        const QDate date = QDate::fromString(Blankless(text), QStringLiteral("yyyyMMdd"));
        if (!date.isValid())
            throw refuse(QStringLiteral("«%1» не является датой (ГГГГММДД)").arg(text));
        return date;
    }
    case DataFieldKind::Time: {
        if (value.typeId() == QMetaType::QTime && value.toTime().isValid())
            return value.toTime();
        const std::optional<QTime> time = ParseTime(Blankless(text));
        if (!time || !time->isValid())
            throw refuse(QStringLiteral("«%1» не является временем (чч:мм:сс)").arg(text));
        return *time;
    }
    case DataFieldKind::DateTime: {
        if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid()) {
            const QDateTime given = value.toDateTime();
            // The date and time are taken as they read and only labelled UTC, not converted: noon
            // in the given zone stays noon. This makes the value comparable with one read from a
            // file, which gets the same label below.
            return QDateTime(given.date(), given.time(), Qt::UTC);
        }
        const QString t = Blankless(text);
        const qsizetype mark = t.indexOf(QLatin1Char('T'));
        // The "T" must be at index 8, right after the eight digits of the date, so
        // "20240131T08:15:00" splits into left(8) and mid(9). In any other position both parts
        // stay empty and the value is refused below.
        const QDate date = mark == 8 ? QDate::fromString(t.left(8), QStringLiteral("yyyyMMdd")) : QDate();
        const std::optional<QTime> time = mark == 8 ? ParseTime(t.mid(9)) : std::nullopt;
        if (!date.isValid() || !time || !time->isValid())
            throw refuse(QStringLiteral("«%1» не является датой и временем (ГГГГММДДTчч:мм:сс)").arg(text));
        // Wall-clock values: no time zone, so no daylight-saving gap can change them.
        return QDateTime(date, *time, Qt::UTC);
    }
    }
    return {};
}

// The reverse of Convert: the text of a cell that holds a value is in the form Convert accepts for
// that field. Null gives an empty text, the same as an empty Text cell, so code that must tell
// them apart has to test the value itself.
QString CellText(const DataPacketField& field, const QVariant& value)
{
    if (!value.isValid())
        return {};
    switch (field.kind) {
    case DataFieldKind::Text: return value.toString();
    case DataFieldKind::Integer: return QString::number(value.toLongLong());
    case DataFieldKind::Real: return RealText(value.toDouble());
    case DataFieldKind::Boolean: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case DataFieldKind::Date: return value.toDate().toString(QStringLiteral("yyyyMMdd"));
    case DataFieldKind::Time: return TimeText(value.toTime());
    case DataFieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') + TimeText(dt.time());
    }
    }
    return {};
}

// Both values must already be converted for this field. Null equals only null, so it differs from
// an empty text, and real numbers are compared exactly, without a tolerance.
bool SameCell(const DataPacketField& field, const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    switch (field.kind) {
    case DataFieldKind::Text: return a.toString() == b.toString();
    case DataFieldKind::Integer: return a.toLongLong() == b.toLongLong();
    case DataFieldKind::Real: return a.toDouble() == b.toDouble();
    case DataFieldKind::Boolean: return a.toBool() == b.toBool();
    case DataFieldKind::Date: return a.toDate() == b.toDate();
    case DataFieldKind::Time: return a.toTime() == b.toTime();
    case DataFieldKind::DateTime: return a.toDateTime() == b.toDateTime();
    }
    return false;
}

// The kind is left out because it follows from the type. Types are compared as spelled, so "I4"
// and "i4" make two fields different although they behave alike.
bool SameField(const DataPacketField& a, const DataPacketField& b)
{
    return a.name == b.name && a.type == b.type && a.width == b.width && a.autoInc == b.autoInc
        && a.readOnly == b.readOnly && a.extra == b.extra;
}

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

pugi::xml_node Append(pugi::xml_node parent, const char* name)
{
    pugi::xml_node node = parent.append_child(name);
    // pugixml reports a failed append by an empty node and quietly ignores writes to it, so
    // without this test part of the table could be lost from the saved file with no error.
    if (!node)
        throw DataPacketError(QStringLiteral("Не удалось построить таблицу данных"));
    return node;
}

void Put(pugi::xml_node node, const QString& name, const QString& value)
{
    // The array must be a named variable: it owns the bytes that constData() points to during the
    // call.
    const QByteArray n = Utf8(name);
    xml::SetAttribute(node, n.constData(), value);
}

bool IsXmlNameChar(QChar c, bool first)
{
    // Letters are judged by Unicode, so Cyrillic field names go into a row unescaped. A digit, "-"
    // or "." is allowed only after the first character, as XML requires.
    if (c.isLetter() || c == QLatin1Char('_'))
        return true;
    return !first && (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.'));
}

bool IsEscapeAt(const QString& text, qsizetype i)
{
    // "_xHHHH_": the form an escaped character takes in a row attribute name.
    if (i + 7 > text.size() || text[i] != QLatin1Char('_') || text[i + 1] != QLatin1Char('x')
        || text[i + 6] != QLatin1Char('_'))
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const char16_t h = text[k].unicode();
        if (!((h >= u'0' && h <= u'9') || (h >= u'a' && h <= u'f') || (h >= u'A' && h <= u'F')))
            return false;
    }
    return true;
}

// A field name may hold blanks and other characters an XML attribute name cannot
// ("Teploprovodnost A"). The FIELD element keeps the name as it is; a ROW carries the
// value under the name with each such character written as "_xHHHH_" (its UTF-16 code),
// and a "_" that would read as the start of such an escape escaped itself.
QString RowAttributeName(const QString& name)
{
    // "Teploprovodnost A" becomes "Teploprovodnost_x0020_A", and "2x" becomes "_x0032_x" because a
    // name cannot start with a digit. A name that already reads "a_x0020_b" becomes
    // "a_x005F_x0020_b".
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (IsXmlNameChar(c, out.isEmpty()) && !IsEscapeAt(name, i))
            out += c;
        else
            out += QStringLiteral("_x") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper()
                + QLatin1Char('_');
    }
    return out;
}

bool IsValidFieldName(const QString& name)
{
    // Any visible text: blanks inside are fine (a row writes them escaped), control
    // characters and a name of blanks only are not.
    if (name.isEmpty() || name.size() > 255 || name.trimmed().isEmpty())
        return false;
    // Surrogates are refused along with control characters, so each character of a name is a
    // single UTF-16 code and takes at most one escape in a row.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

// ---- fields ----

void TDataPacket::AddField(const QString& name, const QString& type, int width)
{
    // Rows are lists with one cell per field, and cells are reached by field index. A field added
    // after the rows would leave them one cell short.
    if (!m_rows.isEmpty())
        throw DataPacketError(
            QStringLiteral("Нельзя добавить поле «%1» в таблицу, в которой уже есть записи").arg(name));
    if (!IsValidFieldName(name))
        throw DataPacketError(QStringLiteral("Недопустимое имя поля «%1»").arg(name));
    if (FieldIndex(name) >= 0)
        throw DataPacketError(QStringLiteral("Поле «%1» уже есть в таблице").arg(name));
    if (width < 0)
        throw DataPacketError(QStringLiteral("Недопустимая ширина %1 поля «%2»").arg(width).arg(name));
    DataPacketField field;
    field.name = name;
    field.type = type;
    // An unknown type raises here, before the field is appended, so a refused field leaves the
    // table as it was.
    field.kind = CheckedType(type, name).kind;
    field.width = field.kind == DataFieldKind::Text ? width : 0;
    m_fields.append(field);
}

void TDataPacket::AddAutoIncField(const QString& name)
{
    AddField(name, QStringLiteral("i4"));
    // The new field is not marked yet, so an index found here belongs to an earlier field. The new
    // one is then taken off again, and the refusal leaves the table unchanged.
    if (AutoIncField() >= 0 && AutoIncField() != FieldCount() - 1) {
        m_fields.removeLast();
        throw DataPacketError(QStringLiteral("В таблице уже есть поле с автоматической нумерацией"));
    }
    m_fields.last().autoInc = true;
    m_fields.last().readOnly = true;
}

// The reference points into the field list, so adding a field or loading a table can make it
// invalid.
const DataPacketField& TDataPacket::Field(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw ArgumentOutOfRange(QStringLiteral("Номер поля %1 вне диапазона (полей %2)").arg(index).arg(FieldCount()));
    return m_fields[index];
}

// Names are compared with regard to case, and a missing one gives -1, not an error; callers that
// need the field raise their own.
int TDataPacket::FieldIndex(const QString& name) const
{
    for (int i = 0; i < FieldCount(); ++i) {
        if (m_fields[i].name == name)
            return i;
    }
    return -1;
}

// The first marked field is the only one: both AddAutoIncField and the loader refuse a second.
int TDataPacket::AutoIncField() const
{
    for (int i = 0; i < FieldCount(); ++i) {
        if (m_fields[i].autoInc)
            return i;
    }
    return -1;
}

// ---- rows ----

void TDataPacket::CheckCell(int row, int field) const
{
    if (row < 0 || row >= RowCount())
        throw ArgumentOutOfRange(QStringLiteral("Номер записи %1 вне диапазона (записей %2)").arg(row).arg(RowCount()));
    // Called only for its range check; the returned field is not needed.
    Field(field);
}

QVariant TDataPacket::Value(int row, int field) const
{
    CheckCell(row, field);
    return m_rows[row][field];
}

// An unknown name raises DataPacketError, while a row out of range raises ArgumentOutOfRange from
// the indexed form.
QVariant TDataPacket::Value(int row, const QString& fieldName) const
{
    const int field = FieldIndex(fieldName);
    if (field < 0)
        throw DataPacketError(QStringLiteral("В таблице нет поля «%1»").arg(fieldName));
    return Value(row, field);
}

void TDataPacket::SetValue(int row, int field, const QVariant& value)
{
    CheckCell(row, field);
    const DataPacketField& f = m_fields[field];
    if (f.autoInc)
        throw DataPacketError(QStringLiteral("Поле «%1» нумеруется автоматически и не изменяется").arg(f.name));
    // Conversion comes before any change, so a refused value leaves both the cell and the change
    // count as they were.
    const QVariant converted = Convert(f, value, QStringLiteral("Поле «%1»").arg(f.name));
    // Compared after conversion, so typing "05" into an integer cell that holds 5 is no change.
    if (SameCell(f, converted, m_rows[row][field]))
        return;
    // An editor shows a null text as empty; giving the empty text back is no change.
    if (f.kind == DataFieldKind::Text && !m_rows[row][field].isValid() && converted.toString().isEmpty())
        return;
    m_rows[row][field] = converted;
    ++m_changeCount;
}

void TDataPacket::SetValue(int row, const QString& fieldName, const QVariant& value)
{
    const int field = FieldIndex(fieldName);
    if (field < 0)
        throw DataPacketError(QStringLiteral("В таблице нет поля «%1»").arg(fieldName));
    SetValue(row, field, value);
}

QString TDataPacket::Text(int row, int field) const
{
    CheckCell(row, field);
    return CellText(m_fields[field], m_rows[row][field]);
}

// The new row is all null except for the automatic number, and its index is returned. That index
// holds only until a row before it is removed.
int TDataPacket::AppendRow()
{
    QList<QVariant> row(FieldCount());
    const int autoInc = AutoIncField();
    if (autoInc >= 0) {
        const TypeInfo info = *TypeOf(m_fields[autoInc].type);
        // The counter may stand one past the greatest number, which means that none are left. An
        // i4 field gives out 2147483647 last; the counter is then 2147483648 and the next call
        // raises before a row is added.
        if (m_nextAutoInc > info.max)
            throw DataPacketError(QStringLiteral("Номера записей поля «%1» исчерпаны").arg(m_fields[autoInc].name));
        row[autoInc] = m_nextAutoInc++;
    }
    m_rows.append(row);
    ++m_changeCount;
    return RowCount() - 1;
}

void TDataPacket::RemoveRow(int row)
{
    if (row < 0 || row >= RowCount())
        throw ArgumentOutOfRange(QStringLiteral("Номер записи %1 вне диапазона (записей %2)").arg(row).arg(RowCount()));
    // The rows after this one move down by one index. The automatic number of the removed row is
    // not given out again, since the counter is not turned back.
    m_rows.removeAt(row);
    ++m_changeCount;
}

// Rows and fields must match in order as well as in value. The next automatic number, the change
// count and the file name take no part. The counts are compared first, which keeps the indexing in
// the loops within range.
bool TDataPacket::SameContent(const TDataPacket& other) const
{
    if (FieldCount() != other.FieldCount() || RowCount() != other.RowCount() || m_params != other.m_params
        || m_version != other.m_version)
        return false;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!SameField(m_fields[i], other.m_fields[i]))
            return false;
    }
    for (int r = 0; r < RowCount(); ++r) {
        for (int i = 0; i < FieldCount(); ++i) {
            if (!SameCell(m_fields[i], m_rows[r][i], other.m_rows[r][i]))
                return false;
        }
    }
    return true;
}

// ---- reading ----

void TDataPacket::LoadFromBytes(const QByteArray& bytes)
{
    // The binary form of a data packet starts with these four bytes; only the XML form
    // is read, and the user should hear which form it is rather than of broken XML.
    if (bytes.startsWith(QByteArrayLiteral("\x96\x19\xE0\xBD"))) {
        throw DataPacketError(QStringLiteral("таблица записана в двоичном виде, а программа читает только таблицы "
                                             "в виде XML; замените файл таблицей в виде XML"));
    }
    // The limit works out at 2 * (1000 + 200000) + 64 = 402064 openings. The test stands before
    // LoadDocument because the parser makes a node in memory for each element.
    if (xml::MarkupOpenings(bytes) > kMaxMarkup)
        TooMany(QStringLiteral("больше %1 элементов").arg(Thousands(kMaxMarkup)));
    pugi::xml_document document;
    try {
        xml::LoadDocument(document, bytes);
    } catch (const xml::XmlError& error) {
        // The parser's error is turned into DataPacketError so that a caller, LoadFromFile among
        // them, has one type to catch for bad content.
        throw DataPacketError(QStringLiteral("Файл не является таблицей данных: %1").arg(error.message()));
    }
    const pugi::xml_node root = document.document_element();
    if (!root || xml::Name(root) != QLatin1String(kRoot))
        throw DataPacketError(QStringLiteral("Файл не является таблицей данных: нет элемента DATAPACKET"));
    const pugi::xml_node metadata = root.child("METADATA");
    // pugixml gives an empty node for a child of an empty node, so this is valid even without
    // METADATA, and one test below covers both.
    const pugi::xml_node fieldsNode = metadata.child("FIELDS");
    if (!metadata || !fieldsNode)
        throw DataPacketError(QStringLiteral("Файл не является таблицей данных: нет описания полей (METADATA/FIELDS)"));

    // Everything is read into this separate table, so an error in the last row still leaves the
    // current one untouched.
    TDataPacket loaded;
    const pugi::xml_attribute version = root.attribute("Version");
    loaded.m_version = version ? xml::Text(version) : QStringLiteral("2.0");

    QHash<QString, int> fieldByName;
    QHash<QString, int> rowAttribute;
    // Every field and row is counted before any of them is made.
    qint64 fieldCount = 0;
    for ([[maybe_unused]] const pugi::xml_node node : fieldsNode.children("FIELD"))
        ++fieldCount;
    qint64 rowCount = 0;
    for ([[maybe_unused]] const pugi::xml_node node : root.child("ROWDATA").children("ROW"))
        ++rowCount;
    if (fieldCount > kMaxFields)
        TooMany(QStringLiteral("больше %1 полей").arg(Thousands(kMaxFields)));
    if (rowCount > kMaxRows)
        TooMany(QStringLiteral("больше %1 записей").arg(Thousands(kMaxRows)));
    // 10 fields on 200000 rows make exactly 2000000 cells and pass; 11 fields make 2200000 and do
    // not. The two limits above keep the product far from overflowing.
    if (fieldCount * rowCount > kMaxCells)
        TooMany(QStringLiteral("%1 полей на %2 записей, больше %3 ячеек")
                    .arg(Thousands(fieldCount), Thousands(rowCount), Thousands(kMaxCells)));
    loaded.m_rows.reserve(rowCount);

    int fieldNumber = 0;
    for (const pugi::xml_node node : fieldsNode.children("FIELD")) {
        ++fieldNumber;
        DataPacketField field;
        bool hasName = false;
        bool hasType = false;
        QString widthText;
        bool hasWidth = false;
        QSet<QString> seen; // a repeated attribute counts once, the first one
        for (const pugi::xml_attribute attribute : node.attributes()) {
            const QString name = QString::fromUtf8(attribute.name());
            const QString value = xml::Text(attribute);
            if (seen.contains(name))
                continue;
            seen.insert(name);
            if (name == u"attrname") {
                field.name = value;
                hasName = true;
            } else if (name == u"fieldtype") {
                field.type = value;
                hasType = true;
            } else if (name == u"WIDTH") {
                widthText = value;
                hasWidth = true;
            } else if (name == u"readonly") {
                // A value that is neither true nor false leaves the flag off and is kept among the
                // extra attributes, so a save writes it back as it was.
                field.readOnly = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                if (!field.readOnly && value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
                    field.extra.append({name, value});
            } else if (name == u"SUBTYPE" && value.compare(QLatin1String(kAutoIncSubtype), Qt::CaseInsensitive) == 0) {
                field.autoInc = true;
            } else {
                // Attributes with no meaning here are kept in their order, and SaveToBytes puts
                // them after the known ones.
                field.extra.append({name, value});
            }
        }
        if (!hasName || !IsValidFieldName(field.name)) {
            throw DataPacketError(
                QStringLiteral("Описание поля №%1: нет допустимого имени поля (attrname)").arg(fieldNumber));
        }
        if (!hasType)
            throw DataPacketError(QStringLiteral("Поле «%1»: не указан тип (fieldtype)").arg(field.name));
        if (fieldByName.contains(field.name))
            throw DataPacketError(QStringLiteral("Поле «%1» описано дважды").arg(field.name));
        field.kind = CheckedType(field.type, field.name).kind;
        if (hasWidth) {
            const std::optional<qlonglong> width = ParseWhole(widthText);
            if (!width || *width < 0 || *width > std::numeric_limits<int>::max())
                throw DataPacketError(QStringLiteral("Поле «%1»: недопустимая ширина «%2»").arg(field.name, widthText));
            // A width limits text only. On another kind it must still be a valid number, but it is
            // kept as an extra attribute in its original spelling, so it survives a save without
            // affecting Convert.
            if (field.kind == DataFieldKind::Text)
                field.width = static_cast<int>(*width);
            else
                field.extra.append({QStringLiteral("WIDTH"), widthText});
        }
        if (field.autoInc) {
            // Whole numbers up to 32 bits: the next number always fits the counter.
            if (field.kind != DataFieldKind::Integer
                || field.type.compare(QLatin1String("i8"), Qt::CaseInsensitive) == 0)
                throw DataPacketError(
                    QStringLiteral("Поле «%1» с автоматической нумерацией должно быть целым до 32 бит")
                        .arg(field.name));
            // The field being read is not in the list yet, so a marked field found here is an
            // earlier one.
            if (loaded.AutoIncField() >= 0)
                throw DataPacketError(QStringLiteral("В таблице больше одного поля с автоматической нумерацией"));
        }
        // The field count is the index the new field is about to get, so both entries must be made
        // before the append. Escaped row names are looked up in the second map and need no
        // decoding.
        fieldByName.insert(field.name, loaded.FieldCount());
        rowAttribute.insert(RowAttributeName(field.name), loaded.FieldCount());
        loaded.m_fields.append(field);
    }
    if (loaded.m_fields.isEmpty())
        throw DataPacketError(QStringLiteral("Файл не является таблицей данных: в нём не описано ни одного поля"));

    std::optional<qlonglong> autoIncParam;
    if (const pugi::xml_node params = metadata.child("PARAMS")) {
        QSet<QString> seen;
        for (const pugi::xml_attribute attribute : params.attributes()) {
            const QString name = QString::fromUtf8(attribute.name());
            const QString value = xml::Text(attribute);
            if (seen.contains(name))
                continue;
            seen.insert(name);
            // The counter is taken out of the parameters only when there is a field to number,
            // which is why the fields are read first. Without one it stays an ordinary parameter
            // and is written back unchanged.
            if (name == QLatin1String(kAutoIncParam) && loaded.AutoIncField() >= 0) {
                autoIncParam = ParseWhole(value);
                if (!autoIncParam)
                    throw DataPacketError(QStringLiteral("Недопустимый следующий номер записи «%1»").arg(value));
            } else {
                loaded.m_params.append({name, value});
            }
        }
    }

    const int autoInc = loaded.AutoIncField();
    qlonglong next = 1;
    int rowNumber = 0;
    for (const pugi::xml_node node : root.child("ROWDATA").children("ROW")) {
        ++rowNumber;
        // Cells start as null, and a field with no attribute in the row stays so.
        QList<QVariant> row(loaded.FieldCount());
        QList<bool> given(loaded.FieldCount(), false);
        for (const pugi::xml_attribute attribute : node.attributes()) {
            // A row carries a value under the field's escaped name; a writer that did
            // not escape "_x" is read by the plain name as well.
            const QString attributeName = QString::fromUtf8(attribute.name());
            // The escaped name is tried first, then the plain one; -1 means neither is known. If a
            // row carries both forms for one field, the attribute that comes first in the row
            // wins.
            const int field = rowAttribute.value(attributeName, fieldByName.value(attributeName, -1));
            if (field < 0 || given[field])
                continue; // change-log marks of other writers, fields dropped from the table
            given[field] = true;
            const DataPacketField& f = loaded.m_fields[field];
            row[field]
                = Convert(f, xml::Text(attribute), QStringLiteral("Запись №%1, поле «%2»").arg(rowNumber).arg(f.name));
        }
        // The counter must end beyond each number in use, or a new row would repeat one. Rows
        // numbered 3 and 7 give 8; a stored value of 5 is then overruled, while a stored 20 is
        // kept. Adding one cannot overflow, because these fields have at most 32 bits.
        if (autoInc >= 0 && row[autoInc].isValid())
            next = std::max(next, row[autoInc].toLongLong() + 1);
        loaded.m_rows.append(row);
    }
    if (autoIncParam) {
        // One past the greatest number says the numbers are used up.
        if (*autoIncParam < std::numeric_limits<qint32>::min()
            || *autoIncParam > qlonglong(std::numeric_limits<quint32>::max()) + 1)
            throw DataPacketError(QStringLiteral("Недопустимый следующий номер записи %1").arg(*autoIncParam));
        next = std::max(next, *autoIncParam);
    }
    loaded.m_nextAutoInc = next;

    // The document is fully checked by now, so the content is replaced as a whole. The file name
    // is left alone here, because bytes have none; LoadFromFile sets it.
    m_fields = std::move(loaded.m_fields);
    m_rows = std::move(loaded.m_rows);
    m_params = std::move(loaded.m_params);
    m_version = std::move(loaded.m_version);
    m_nextAutoInc = loaded.m_nextAutoInc;
    m_changeCount = 0;
}

void TDataPacket::LoadFromFile(const QString& fileName)
{
    FileRead read = ReadRegularFile(fileName, kMaxFileSize);
    // This case is tested before the general one because its message names the limit and what to
    // do about it.
    if (read.failure == FileReadFailure::TooLarge) {
        throw DataPacketError(QStringLiteral("Файл «%1» слишком велик для таблицы данных (больше %2); замените его "
                                             "таблицей из поставки программы")
                                  .arg(fileName, ByteSizeText(kMaxFileSize)));
    }
    if (!read.Ok())
        throw DataPacketError(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(fileName, read.reason));
    const QByteArray bytes = std::move(read.bytes);
    try {
        LoadFromBytes(bytes);
    } catch (const DataPacketError& error) {
        // The inner message names only the field or row, so the file is added here. The stored
        // file name changes only after a load that succeeded.
        throw DataPacketError(QStringLiteral("Файл «%1»: %2").arg(fileName, error.message()));
    }
    m_fileName = fileName;
}

// ---- writing ----

QByteArray TDataPacket::SaveToBytes() const
{
    pugi::xml_document document;
    xml::AddDeclaration(document, "UTF-8");
    // The declaration is the first child of the document, so this reaches it; the attribute lands
    // after those AddDeclaration has put there.
    document.first_child().append_attribute("standalone").set_value("yes");
    pugi::xml_node root = Append(document, kRoot);
    Put(root, QStringLiteral("Version"), m_version);
    pugi::xml_node metadata = Append(root, "METADATA");
    pugi::xml_node fields = Append(metadata, "FIELDS");
    for (const DataPacketField& f : m_fields) {
        pugi::xml_node node = Append(fields, "FIELD");
        Put(node, QStringLiteral("attrname"), f.name);
        Put(node, QStringLiteral("fieldtype"), f.type);
        // Zero means no limit, so it is saved as a missing attribute, which the loader reads back
        // as zero.
        if (f.width > 0)
            Put(node, QStringLiteral("WIDTH"), QString::number(f.width));
        if (f.readOnly)
            Put(node, QStringLiteral("readonly"), QStringLiteral("true"));
        if (f.autoInc)
            Put(node, QStringLiteral("SUBTYPE"), QLatin1String(kAutoIncSubtype));
        for (const auto& [name, value] : f.extra)
            Put(node, name, value);
    }
    if (!m_params.isEmpty() || AutoIncField() >= 0) {
        pugi::xml_node params = Append(metadata, "PARAMS");
        for (const auto& [name, value] : m_params)
            Put(params, name, value);
        // The counter is saved as well as the rows, because they do not show numbers whose rows
        // were removed: after 1 to 5 were given and row 5 removed, the rows alone would lead to 5
        // again.
        if (AutoIncField() >= 0)
            Put(params, QLatin1String(kAutoIncParam), QString::number(m_nextAutoInc));
    }
    pugi::xml_node rowData = Append(root, "ROWDATA");
    for (const QList<QVariant>& row : m_rows) {
        pugi::xml_node node = Append(rowData, "ROW");
        for (int i = 0; i < FieldCount(); ++i) {
            // A null cell gets no attribute, while an empty text is written as an empty one, so
            // the two stay different after a reload.
            if (row[i].isValid())
                Put(node, RowAttributeName(m_fields[i].name), CellText(m_fields[i], row[i]));
        }
    }
    return xml::SaveDocument(document);
}

void TDataPacket::SaveToFile(const QString& fileName)
{
    const QByteArray bytes = SaveToBytes();
    try {
        SaveFileAtomically(fileName, bytes);
    } catch (const SaveError& error) {
        // The reason comes without a final full stop, so the pattern adds it. The note follows
        // directly because it starts with its own blank, or is empty when there was no previous
        // file.
        throw DataPacketError(
            QStringLiteral("Не удалось записать файл «%1»: %2.%3").arg(fileName, error.Reason(), error.KeptNote()));
    }
    // Reached only after the file was written. After a failed save the changes still count as
    // unsaved, and the table keeps its former file name.
    m_fileName = fileName;
    m_changeCount = 0;
}

} // namespace zorvan
