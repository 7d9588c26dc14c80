// Data-packet tables: reading, writing back exactly, refusing what does not fit, the
// change count, and the grid model over a table.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTime>

#include <limits>
#include <ostream>

#include "platform/codepage.h"
#include "platform/data_packet.h"
#include "platform/data_packet_model.h"
#include "support/small_disk.h"

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace where QString lives, not inside zorvan. With it a failed comparison shows the text
// itself in quotes.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zorvan {
namespace {

// Literals in these tests are UTF-8, so Cyrillic text goes through here before it is compared with
// or stored in a table.
QString Str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A table of every kind of field, with awkward values.
TDataPacket EveryKind()
{
    // Fields come before the first AppendRow, because a table with rows refuses new ones. The
    // auto-increment field numbers the four rows below 1 to 4, which is why the tests expect 5 as
    // the next number.
    TDataPacket table;
    table.AddAutoIncField("N");
    table.AddField("Name", "string", 20);
    table.AddField("Note", "string.uni");
    table.AddField("Small", "i2");
    table.AddField("Whole", "i4");
    table.AddField("Real", "r8");
    table.AddField("Flag", "boolean");
    table.AddField("Day", "date");
    table.AddField("Clock", "time");
    table.AddField("Stamp", "dateTime");

    int row = table.AppendRow();
    table.SetValue(row, "Name", Str("Кухня \"угловая\" <&>"));
    table.SetValue(row, "Note", Str("две\nстроки\tи «кавычки» 'одинарные'"));
    // The extremes of the whole-number kinds: -32768 is the least value of i2, and the next line
    // stores the greatest of i4. Its least value is in the third row.
    table.SetValue(row, "Small", -32768);
    table.SetValue(row, "Whole", std::numeric_limits<qint32>::max());
    table.SetValue(row, "Real", 0.1);
    table.SetValue(row, "Flag", true);
    table.SetValue(row, "Day", QDate(2024, 2, 29));
    // The 7 milliseconds would be lost if the writer stopped at whole seconds.
    table.SetValue(row, "Clock", QTime(23, 59, 58, 7));
    table.SetValue(row, "Stamp", QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1), Qt::UTC));

    row = table.AppendRow(); // nulls everywhere but an emptied text
    // The steps for Name and Note differ on purpose. Note is null when it gets the empty text and
    // stays null; Name first holds "x", so emptying it leaves a valid empty text. Without the "x"
    // both cells would be null and the distinction would go untested.
    table.SetValue(row, "Note", QString(""));
    table.SetValue(row, "Name", QString("x"));
    table.SetValue(row, "Name", QString(""));

    row = table.AppendRow();
    table.SetValue(row, "Real", 1e-5);
    table.SetValue(row, "Whole", std::numeric_limits<qint32>::min());
    table.SetValue(row, "Flag", false);
    // Exactly 20 characters for a width of 20, but 37 bytes in UTF-8 (17 Cyrillic letters of two
    // bytes, two blanks and a dot). The width therefore has to be counted in characters.
    table.SetValue(row, "Name", Str("ровно двадцать симв."));
    row = table.AppendRow();
    // The lowest finite double. It needs its 17 significant digits: rounded to 16 it becomes
    // -1.797693134862316e308, which lies beyond the range and would read back as infinite.
    table.SetValue(row, "Real", -1.7976931348623157e308);
    return table;
}

TEST(DataPacket, WrittenFileReadsBackEqual)
{
    // Saving ends the unsaved state: the change count drops to zero and the table takes the file's
    // name. Loading likewise starts at zero changes, although it fills every row.
    TDataPacket table = EveryKind();
    EXPECT_GT(table.ChangeCount(), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(Str("Таблица.xml"));
    table.SaveToFile(fileName);
    EXPECT_EQ(table.ChangeCount(), 0);
    EXPECT_EQ(table.FileName(), fileName);

    TDataPacket reread;
    reread.LoadFromFile(fileName);
    EXPECT_TRUE(reread.SameContent(table));
    EXPECT_EQ(reread.ChangeCount(), 0);
    EXPECT_EQ(reread.Value(0, "Note").toString(), Str("две\nстроки\tи «кавычки» 'одинарные'"));
    // Compared exactly, not within a tolerance: the digits written must lead back to the very same
    // double.
    EXPECT_EQ(reread.Value(0, "Real").toDouble(), 0.1);
    // Null and the empty text stay apart.
    EXPECT_FALSE(reread.Value(1, "Real").isValid());
    ASSERT_TRUE(reread.Value(1, "Name").isValid()) << "a text emptied by the user is an empty text";
    EXPECT_EQ(reread.Value(1, "Name").toString(), QString());
    EXPECT_FALSE(reread.Value(1, "Note").isValid()) << "an empty text given to a null cell leaves it null";
    EXPECT_EQ(reread.Value(3, "Real").toDouble(), -1.7976931348623157e308);
    EXPECT_EQ(reread.Value(0, "Clock").toTime(), QTime(23, 59, 58, 7));
    // Writing what was read gives the same bytes: nothing drifts from save to save.
    EXPECT_EQ(reread.SaveToBytes(), table.SaveToBytes());
    // Numbering goes on after the last record.
    EXPECT_EQ(reread.NextAutoIncValue(), 5);
    // The append runs first, as the argument, and gives the row whose number is then read. It
    // stands after the byte comparison because a fifth row would make the two tables differ.
    // Asking for the next number beforehand did not use it up: both lines see 5.
    EXPECT_EQ(reread.Value(reread.AppendRow(), "N").toLongLong(), 5);
}

// Field names with blanks (the material base's "Teploprovodnost A") and with a "_x"
// that looks like an escape survive a write and a read; the FIELD element keeps the
// name as it is.
TEST(DataPacket, FieldNamesWithBlanksRoundTrip)
{
    TDataPacket table;
    table.AddField(QStringLiteral("Teploprovodnost A"), QStringLiteral("r8"));
    // XML attribute names cannot hold a blank, so the rows need an escaped form. This field's real
    // name already contains that form for a blank; unless its own underscore sequence is escaped
    // too, it would collide with the field above or come back under the wrong name.
    table.AddField(QStringLiteral("Teploprovodnost_x0020_A"), QStringLiteral("r8"));
    table.AddField(QStringLiteral("Плотность сухая"), QStringLiteral("string"), 20);
    const int row = table.AppendRow();
    // Different values in the two look-alike fields show a mix-up: 0.052 and 7.5 cannot stand in
    // for each other.
    table.SetValue(row, QStringLiteral("Teploprovodnost A"), 0.052);
    table.SetValue(row, QStringLiteral("Teploprovodnost_x0020_A"), 7.5);
    table.SetValue(row, QStringLiteral("Плотность сухая"), QStringLiteral("до 10"));
    const QByteArray bytes = table.SaveToBytes();
    EXPECT_TRUE(bytes.contains(R"(attrname="Teploprovodnost A")")) << bytes.constData();

    TDataPacket reread;
    reread.LoadFromBytes(bytes);
    ASSERT_EQ(reread.FieldCount(), 3);
    EXPECT_EQ(reread.Field(0).name, QStringLiteral("Teploprovodnost A"));
    EXPECT_DOUBLE_EQ(reread.Value(0, QStringLiteral("Teploprovodnost A")).toDouble(), 0.052);
    EXPECT_DOUBLE_EQ(reread.Value(0, QStringLiteral("Teploprovodnost_x0020_A")).toDouble(), 7.5);
    EXPECT_EQ(reread.Value(0, QStringLiteral("Плотность сухая")).toString(), QStringLiteral("до 10"));
    EXPECT_EQ(reread.SaveToBytes(), bytes);

    // Each name is tried on a fresh table, so a refusal can come from the name alone and not from
    // a field added in an earlier pass. Empty, blank and control-character names are refused at
    // once, before there is anything to write.
    for (const QString& bad : {QString(), QStringLiteral("   "), QStringLiteral("a\tb")})
        EXPECT_THROW(TDataPacket().AddField(bad, QStringLiteral("r8")), DataPacketError) << bad.toStdString();
}

// A table as the reference files have always been written: declaration with
// standalone, parameters, change-log marks on rows, numbers by auto-increment.
TEST(DataPacket, ReadsReferenceFileForm)
{
    // The numbers are chosen to tell the rules apart: records 1 and 3 leave a gap, the stored next
    // number is 7, and one real is written with a decimal comma. The second row also carries an
    // attribute that no field declares, which is to be skipped without an error.
    const QByteArray file
        = R"(<?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS>)"
          R"(<FIELD attrname="N" fieldtype="i4" readonly="true" SUBTYPE="Autoinc"/>)"
          R"(<FIELD attrname="Name" fieldtype="string" WIDTH="255"/>)"
          R"(<FIELD attrname="Temperature" fieldtype="i4"/>)"
          R"(<FIELD attrname="Pritok" fieldtype="r8"/>)"
          R"(<FIELD attrname="Podrras" fieldtype="string" WIDTH="20" required="true"/>)"
          R"(</FIELDS><PARAMS DEFAULT_ORDER="1" AUTOINCVALUE="7" LCID="1049"/></METADATA>)"
          R"(<ROWDATA><ROW RowState="4" N="1" Name="Кухня" Temperature="18" Pritok="60"/>)"
          R"(<ROW N="3" Name="Ванная" Temperature="25" Pritok="12,5" Unknown="x"/></ROWDATA></DATAPACKET>)";
    TDataPacket table;
    table.LoadFromBytes(file);
    ASSERT_EQ(table.FieldCount(), 5);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_TRUE(table.Field(0).autoInc);
    EXPECT_TRUE(table.Field(0).readOnly);
    EXPECT_EQ(table.Field(1).width, 255);
    EXPECT_EQ(table.Value(0, "N").toLongLong(), 1);
    // The number comes from the file; the reader does not renumber the rows, otherwise this would
    // be 2.
    EXPECT_EQ(table.Value(1, "N").toLongLong(), 3);
    EXPECT_EQ(table.Value(0, "Name").toString(), Str("Кухня"));
    EXPECT_EQ(table.Value(1, "Pritok").toDouble(), 12.5);
    EXPECT_FALSE(table.Value(0, "Podrras").isValid());
    // The last record is 3, so counting on from the rows would give 4.
    EXPECT_EQ(table.NextAutoIncValue(), 7) << "the stored next number wins over the last record + 1";
    EXPECT_EQ(table.Value(table.AppendRow(), "N").toLongLong(), 7);

    // Parameters and further field attributes are kept; the change-log mark is not.
    TDataPacket reread;
    // The table has a third row by now, the appended number 7, so the comparison covers a row made
    // in memory along with the two that were read.
    reread.LoadFromBytes(table.SaveToBytes());
    EXPECT_TRUE(reread.SameContent(table));
    const QByteArray saved = table.SaveToBytes();
    EXPECT_TRUE(saved.contains(R"(LCID="1049")"));
    EXPECT_TRUE(saved.contains(R"(required="true")"));
    EXPECT_FALSE(saved.contains("RowState"));
    EXPECT_FALSE(saved.contains("Unknown"));
}

TEST(DataPacket, ReadsCp1251File)
{
    // The text is built as Unicode and then encoded whole, so that the bytes agree with the
    // encoding named in the declaration. Taken as UTF-8, the Cyrillic letters would not decode to
    // the expected name.
    const QByteArray file
        = ToCp1251(Str(R"(<?xml version="1.0" encoding="windows-1251"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
                       R"(<FIELD attrname="Name" fieldtype="string" WIDTH="10"/></FIELDS></METADATA>)"
                       R"(<ROWDATA><ROW Name="Аптека"/></ROWDATA></DATAPACKET>)"));
    TDataPacket table;
    table.LoadFromBytes(file);
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Value(0, 0).toString(), Str("Аптека"));
}

// One damaged input and the words its refusal must contain. Comparing a part of the message shows
// that the input failed for the intended reason and not for some other fault in the same bytes.
struct Malformed {
    const char* what;
    QByteArray bytes;
    const char* inMessage; // a part of the message the user gets
};

// Wraps fragments in the smallest complete packet, so a case spells out just the part it damages.
// There is no XML declaration, so the bytes are read as UTF-8. Parameters go after the field list
// but inside METADATA; left empty, they and the rows add nothing.
QByteArray Packet(const char* fields, const char* rows = "", const char* params = "")
{
    return QByteArray(R"(<DATAPACKET Version="2.0"><METADATA><FIELDS>)") + fields + "</FIELDS>" + params
        + "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

TEST(DataPacket, RefusesMalformedInputWithMessageAndKeepsTable)
{
    const char* name = R"(<FIELD attrname="Name" fieldtype="string" WIDTH="5"/>)";
    const char* whole = R"(<FIELD attrname="T" fieldtype="i2"/>)";
    // Some cases rest on exact sizes. The truncated packet is cut at 60 bytes, right after
    // "attrname=" in its first field. The binary one gives its length of 8, since a plain C string
    // would end at its first zero byte. For i2, 32768 is one above the maximum, and it sits in the
    // second row to show that messages count records from 1, not from 0.
    const Malformed cases[] = {
        {"not XML", "just text", "не является таблицей данных"},
        {"binary packet", QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8), "в двоичном виде"},
        {"truncated", Packet(name).left(60), "не является таблицей данных"},
        {"other root", "<DATA/>", "DATAPACKET"},
        {"no field list", "<DATAPACKET><ROWDATA/></DATAPACKET>", "METADATA"},
        {"no fields", Packet(""), "ни одного поля"},
        {"unknown type", Packet(R"(<FIELD attrname="B" fieldtype="bin.hex"/>)"), "неизвестный тип «bin.hex»"},
        {"nested table", Packet(R"(<FIELD attrname="D" fieldtype="nested"/>)"), "неизвестный тип"},
        {"no type", Packet(R"(<FIELD attrname="B"/>)"), "fieldtype"},
        {"no name", Packet(R"(<FIELD fieldtype="i4"/>)"), "attrname"},
        // Blanks are fine in a name (the rows escape them); control characters are not.
        {"name with a control character", Packet(R"(<FIELD attrname="a&#1;b" fieldtype="i4"/>)"), "attrname"},
        {"name of blanks only", Packet(R"(<FIELD attrname="  " fieldtype="i4"/>)"), "attrname"},
        {"same field twice", Packet(R"(<FIELD attrname="T" fieldtype="i4"/><FIELD attrname="T" fieldtype="r8"/>)"),
            "дважды"},
        {"negative width", Packet(R"(<FIELD attrname="S" fieldtype="string" WIDTH="-1"/>)"), "ширина"},
        {"width not a number", Packet(R"(<FIELD attrname="S" fieldtype="string" WIDTH="many"/>)"), "ширина"},
        {"text longer than width", Packet(name, R"(<ROW Name="шестьБ"/>)"), "длиннее 5"},
        {"whole number out of i2", Packet(whole, R"(<ROW/><ROW T="32768"/>)"), "Запись №2, поле «T»"},
        {"fraction in whole field", Packet(whole, R"(<ROW T="1.5"/>)"), "целым числом"},
        {"text in real field", Packet(R"(<FIELD attrname="R" fieldtype="r8"/>)", R"(<ROW R="abc"/>)"), "числом"},
        {"infinite real", Packet(R"(<FIELD attrname="R" fieldtype="r8"/>)", R"(<ROW R="INF"/>)"), "числом"},
        {"bad date", Packet(R"(<FIELD attrname="D" fieldtype="date"/>)", R"(<ROW D="20230230"/>)"), "датой"},
        {"bad Boolean", Packet(R"(<FIELD attrname="F" fieldtype="boolean"/>)", R"(<ROW F="maybe"/>)"), "логическим"},
        {"auto-increment text", Packet(R"(<FIELD attrname="N" fieldtype="string" SUBTYPE="Autoinc"/>)"),
            "автоматической нумерацией"},
        {"two auto-increments",
            Packet(
                R"(<FIELD attrname="N" fieldtype="i4" SUBTYPE="Autoinc"/><FIELD attrname="M" fieldtype="i4" SUBTYPE="Autoinc"/>)"),
            "больше одного"},
        {"bad next number",
            Packet(R"(<FIELD attrname="N" fieldtype="i4" SUBTYPE="Autoinc"/>)", "", R"(<PARAMS AUTOINCVALUE="x"/>)"),
            "следующий номер"},
    };
    // Loading this one through the same helper also shows that its wrapping is accepted, so the
    // refusals come from the damaged fragments.
    TDataPacket good;
    good.LoadFromBytes(Packet(name, R"(<ROW Name="ok"/>)"));
    for (const Malformed& c : cases) {
        // A fresh copy for each case: whatever one failed read leaves behind cannot affect the
        // next case.
        TDataPacket table = good;
        // Caught by hand, because EXPECT_THROW alone would not give access to the message.
        // ADD_FAILURE does not end the test, so the remaining cases still run.
        try {
            table.LoadFromBytes(c.bytes);
            ADD_FAILURE() << c.what << ": read without complaint";
        } catch (const DataPacketError& error) {
            EXPECT_TRUE(error.message().contains(Str(c.inMessage))) << c.what << ": " << error.message().toStdString();
        }
        // A read either succeeds whole or leaves the old content. This matters most for faults
        // found late, such as a bad value in the second row, when the fields and the first row
        // have already been parsed.
        EXPECT_TRUE(table.SameContent(good)) << c.what << ": a failed read changed the table";
    }
}

// Fields times rows, rows and fields are bounded before a row is made; each flood is
// just over its bound and small on disk, which the reader used to blow up into gigabytes.
TEST(DataPacket, RefusesRecordFloodsBeforeAllocating)
{
    // Numbered names keep the fields distinct; repeated ones would be refused as duplicates, and
    // the bound on their count would go untested.
    const auto fields = [](int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
        return text;
    };
    // With 100 fields this makes 20001 * 100 = 2000100 cells, 100 over the bound of 2000000, from
    // about 120 KB of text.
    const QByteArray emptyRows = QByteArray("<ROW/>").repeated(20001);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* inMessage;
    } cases[] = {
        {"cells", Packet(fields(100).constData(), emptyRows.constData()), "больше 2\u00a0000\u00a0000 ячеек"},
        {"fields", Packet(fields(1001).constData(), "<ROW/>"), "больше 1\u00a0000 полей"},
        {"rows", Packet(fields(1).constData(), QByteArray("<ROW/>").repeated(200001).constData()),
            "больше 200\u00a0000 записей"},
        {"elements", Packet(fields(1).constData(), QByteArray("<a/>").repeated(410000).constData()),
            "больше 402\u00a0064 элементов"},
    };
    TDataPacket good;
    good.LoadFromBytes(Packet(fields(2).constData(), "<ROW F0=\"1\"/>"));
    for (const auto& c : cases) {
        TDataPacket table = good;
        try {
            table.LoadFromBytes(c.bytes);
            ADD_FAILURE() << c.what << ": a flood was read";
        } catch (const DataPacketError& error) {
            EXPECT_TRUE(error.message().contains(Str(c.inMessage))) << c.what << ": " << error.message().toStdString();
        }
        EXPECT_TRUE(table.SameContent(good)) << c.what;
    }
    // Just within the bounds a table reads.
    TDataPacket wide;
    // 1000 fields times 2000 rows is exactly 2000000 cells, and 1000 is also the greatest number
    // of fields, so both bounds include their limit.
    wide.LoadFromBytes(Packet(fields(1000).constData(), QByteArray("<ROW/>").repeated(2000).constData()));
    EXPECT_EQ(wide.FieldCount(), 1000);
    EXPECT_EQ(wide.RowCount(), 2000);
}

TEST(DataPacket, FileErrorsNameTheFile)
{
    QTemporaryDir dir;
    TDataPacket table;
    const QString missing = dir.filePath("missing.xml");
    try {
        table.LoadFromFile(missing);
        ADD_FAILURE() << "a missing file was read";
    } catch (const DataPacketError& error) {
        // The whole path is expected, not just the name, so the user can tell which folder was
        // searched.
        EXPECT_TRUE(error.message().contains(missing));
    }

    const QString broken = dir.filePath("broken.xml");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<DATAPACKET/>");
    // Closed before the load, so that the buffered bytes are on disk when the table opens the
    // file.
    file.close();
    try {
        // This file opens well and fails in parsing. Parsing sees bytes without a name, so the
        // path has to be added to its message on the way out of LoadFromFile.
        table.LoadFromFile(broken);
        ADD_FAILURE() << "a table without fields was read";
    } catch (const DataPacketError& error) {
        EXPECT_TRUE(error.message().contains(broken)) << error.message().toStdString();
    }

    // Writing into a folder that does not exist fails loudly and counts nothing as saved.
    table = EveryKind();
    // Taken before the attempt. If a failed save reset the count, the table would look saved and
    // the user's changes could be dropped without a question.
    const int changes = table.ChangeCount();
    EXPECT_THROW(table.SaveToFile(dir.filePath("no/such/folder/t.xml")), DataPacketError);
    EXPECT_EQ(table.ChangeCount(), changes);
    EXPECT_TRUE(table.FileName().isEmpty());
}

TEST(DataPacket, SaveOntoAFullDiskKeepsTheFileAndCountsNothingAsSaved)
{
    zorvan::test::SmallDisk disk;
    // The test needs a volume of its own that it can fill. Where none can be mounted it is skipped
    // with the reason, not failed.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    TDataPacket table = EveryKind();
    const QString fileName = disk.Path(Str("Таблица.xml"));
    // The first save must come before the disk is filled: it puts in place the file that the
    // second save may not damage.
    table.SaveToFile(fileName);
    QFile saved(fileName);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    ASSERT_TRUE(disk.Fill());

    // The extra row makes the second save differ from the first; with equal content an overwritten
    // file could pass for an untouched one.
    table.SetValue(table.AppendRow(), "Name", Str("новая"));
    const int changes = table.ChangeCount();
    try {
        table.SaveToFile(fileName);
        ADD_FAILURE() << "a save onto a full disk reported success";
    } catch (const DataPacketError& error) {
        EXPECT_EQ(error.message(),
            Str("Не удалось записать файл «%1»: на диске недостаточно места; освободите место или сохраните в другую "
                "папку. Прежний файл не изменён.")
                .arg(fileName));
    }
    EXPECT_EQ(table.ChangeCount(), changes);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The bytes on disk bear out the message's promise that the former file is unchanged. Writing
    // straight over it would have cut it short before the lack of space showed.
    EXPECT_EQ(saved.readAll(), before);
}

TEST(DataPacket, WritesAreConvertedCountedOrRefused)
{
    TDataPacket table;
    table.AddAutoIncField("N");
    table.AddField("Name", "string", 5);
    table.AddField("T", "i2");
    table.AddField("R", "r8");
    const int row = table.AppendRow();
    // Declaring fields counts no change; the new row is the first.
    EXPECT_EQ(table.ChangeCount(), 1);

    // Blanks around a number are ignored and a comma serves as the decimal point. The count goes
    // from 1 to 2 here, stays at 2 for the equal 1.5 below, since the comparison is made on the
    // converted value, and reaches 3 with the -7.
    table.SetValue(row, "R", Str(" 1,5 "));
    EXPECT_EQ(table.Value(row, "R").toDouble(), 1.5);
    table.SetValue(row, "R", 1.5); // the same value: no change
    table.SetValue(row, "T", Str("-7"));
    EXPECT_EQ(table.Value(row, "T").toLongLong(), -7);
    EXPECT_EQ(table.ChangeCount(), 3);

    struct Refused {
        const char* field;
        QVariant value;
    };
    // One reason per line: not a number, a fraction in a whole field, 40000 above the i2 maximum
    // of 32767, a malformed real, six characters for a width of five, a write to the
    // auto-increment field, and a real that is not finite.
    const Refused refused[] = {
        {"T", Str("abc")},
        {"T", Str("1,5")},
        {"T", 40000},
        {"R", Str("1.2.3")},
        {"Name", Str("шесть!")},
        {"N", 9},
        {"R", Str("nan")},
    };
    for (const Refused& r : refused) {
        EXPECT_THROW(table.SetValue(row, r.field, r.value), DataPacketError)
            << r.field << " " << r.value.toString().toStdString();
    }
    EXPECT_EQ(table.ChangeCount(), 3) << "a refused write counts no change";
    EXPECT_EQ(table.Value(row, "T").toLongLong(), -7);

    // An empty text makes a number null.
    table.SetValue(row, "T", QString());
    EXPECT_FALSE(table.Value(row, "T").isValid());

    // Two kinds of error: a row outside the table is an ArgumentOutOfRange, while an unknown field
    // name is a DataPacketError like other refused data.
    EXPECT_THROW(table.Value(5, 0), ArgumentOutOfRange);
    EXPECT_THROW(table.SetValue(row, "Missing", 1), DataPacketError);
    EXPECT_THROW(table.AddField("Late", "i4"), DataPacketError) << "fields are fixed once there are rows";
}

// ---- the grid model ----

struct ModelFixture : ::testing::Test {
    // Four rows for the model tests. Rows 0 and 2 contain the same word in different case for the
    // filter, and row 1 alone has numbers, so the others show nulls. The model leaves out N: its
    // columns 0, 1 and 2 are Name, Temperature and Pritok, one less than the field's place in the
    // table.
    void SetUp() override
    {
        table.AddAutoIncField("N");
        table.AddField("Name", "string", 30);
        table.AddField("Temperature", "i4");
        table.AddField("Pritok", "r8");
        const char* names[] = {"жилая комната", "Кухня", "ЦЕХ ЖИЛОЙ", "Ванная"};
        for (const char* name : names)
            table.SetValue(table.AppendRow(), "Name", Str(name));
        table.SetValue(1, "Pritok", 60.25);
        table.SetValue(1, "Temperature", 18);
        model.SetPacket(&table,
            {{"Name", Str("<B>Наименование</B>"), {}}, {"Temperature", Str("<B>t</B>,°C"), {}},
                {"Pritok", Str("Приток"), Str("0.#")}});
    }

    // The model works on this table through a pointer, so the table is declared first and
    // destroyed last.
    TDataPacket table;
    TDataPacketModel model;
};

TEST_F(ModelFixture, PassesQtModelChecksThroughFilterEditsAndRecords)
{
    // Attached before the first change, because it checks the model's signals as they arrive; in
    // Fatal mode a broken rule aborts the run. The edits are made under a filter, where model rows
    // and table rows differ. One record is added and one removed, so the cleared filter shows four
    // again.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetFilter(0, Str("ЖИЛ"));
    model.setData(model.index(0, 1), 20);
    model.AppendRecord();
    model.RemoveRecord(0);
    model.SetFilter(0, QString());
    model.Reload();
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(ModelFixture, FilterComparesInLowerCaseCyrillicIncluded)
{
    model.SetFilter(0, Str("ЖИЛ"));
    ASSERT_EQ(model.rowCount(), 2);
    // The filter leaves table rows 0 and 2, so model row 1 stands for table row 2. The reverse
    // lookup gives -1 for a row that is filtered out.
    EXPECT_EQ(model.PacketRow(0), 0);
    EXPECT_EQ(model.PacketRow(1), 2);
    EXPECT_EQ(model.ModelRow(1), -1);

    // A new filter replaces the former one; if it narrowed it, this row, already hidden, could not
    // come back.
    model.SetFilter(0, Str("кухн"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), Str("Кухня"));

    model.SetFilter(0, Str("нет такого"));
    EXPECT_EQ(model.rowCount(), 0);
    model.SetFilter(0, QString());
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(ModelFixture, ShowsNumbersAndPlainHeaders)
{
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), Str("Наименование"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), Str("t,°C"));
    // The display text is stripped of tags, while UserRole keeps the marked-up header for a view
    // that draws it.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::UserRole).toString(), Str("<B>t</B>,°C"));
    // 60.25 is exact in binary, so this is a true tie at one decimal, and it rounds up to 60,3.
    // The edit role below still gives 60.25: opening and closing an editor must not lose digits.
    EXPECT_EQ(model.index(1, 2).data().toString(), Str("60,3")) << "the column's pattern, with ','";
    EXPECT_EQ(model.index(1, 2).data(Qt::EditRole).toDouble(), 60.25);
    // Qt's default delegate picks its editor by the value's type, so a whole number has to arrive
    // as an int to get a spin box.
    EXPECT_EQ(model.index(1, 1).data(Qt::EditRole).typeId(), QMetaType::Int);
    EXPECT_FALSE(model.index(0, 1).data(Qt::EditRole).isValid()) << "a null number has no edit value";
    EXPECT_EQ(model.index(0, 1).data().toString(), QString());
}

TEST_F(ModelFixture, TypedWriteBackRefusesTextThatDoesNotConvert)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const int before = table.ChangeCount();
    EXPECT_FALSE(model.setData(model.index(1, 1), Str("тепло")));
    EXPECT_FALSE(model.LastError().isEmpty());
    EXPECT_EQ(table.Value(1, "Temperature").toLongLong(), 18);
    // 31 characters for a width of 30. Like the text above, it leaves value, change count and
    // signals as they were, and the view has nothing to repaint.
    EXPECT_FALSE(model.setData(model.index(1, 0), QString(31, QLatin1Char('x'))));
    EXPECT_EQ(table.ChangeCount(), before);
    EXPECT_EQ(changed.count(), 0);

    // A successful write clears the error left by the refusals, counts one change and sends one
    // signal.
    EXPECT_TRUE(model.setData(model.index(1, 2), Str("12,5")));
    EXPECT_TRUE(model.LastError().isEmpty());
    EXPECT_EQ(table.Value(1, "Pritok").toDouble(), 12.5);
    EXPECT_EQ(table.ChangeCount(), before + 1);
    EXPECT_EQ(changed.count(), 1);

    // The record number is never edited.
    TDataPacketModel numbered;
    // A second model over the same table, this time showing the record number. Both the flag and
    // the write itself are checked, since setData can be called without asking for the flags.
    numbered.SetPacket(&table, {{"N", "N", {}}});
    EXPECT_FALSE(numbered.flags(numbered.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(numbered.setData(numbered.index(0, 0), 5));
    EXPECT_THROW(numbered.SetPacket(&table, {{"Nope", "x", {}}}), DataPacketError);
}

} // namespace
} // namespace zorvan
