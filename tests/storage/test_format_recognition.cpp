// Which reader a file goes to, from its first bytes, and what the user is told for the
// formats this version does not read.
#include "model/passport_data.h"
#include "platform/codepage.h"
#include "project_file_support.h"

namespace {

using namespace zorvan::test;
using zorvan::storage::HeaderText;
using zorvan::storage::RecognizeFormat;

// A header as the older programs wrote it: a count byte, then the text.
QByteArray Counted(const QByteArray& text, int count = -1)
{
    return QByteArray(1, static_cast<char>(count < 0 ? text.size() : count)) + text;
}

TEST(FormatRecognition, FollowsTheSignatureTable)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        TProjectFileFormat format;
    };
    const QByteArray padding(80, ' ');
    const Case cases[] = {
        {"PRO", Counted("PROJEKT v5"), TProjectFileFormat::PRO},
        {"2008", Counted("Zorvan 2008 project"), TProjectFileFormat::Arhiv2008},
        {"Zorvan32", Counted("Zorvan32"), TProjectFileFormat::Zorvan32},
        {"exchange", Counted("<teploobmen version=\"1\">"), TProjectFileFormat::TeploXML},
        {"PRO wins over 2008", Counted("2008 PROJEKT"), TProjectFileFormat::PRO},
        {"2008 wins over Zorvan32", Counted("Zorvan32 2008"), TProjectFileFormat::Arhiv2008},
        {"letter case counts", Counted("projekt zorvan32 <TEPLOOBMEN"), TProjectFileFormat::Current},
        // Cyrillic bytes of code page 1251 around a signature neither hide nor make one.
        {"among Cyrillic letters", Counted(zorvan::ToCp1251(QStringLiteral("Проект2008ы"))),
            TProjectFileFormat::Arhiv2008},
        {"only Cyrillic letters", Counted(zorvan::ToCp1251(QStringLiteral("ПРОЕКТ Зорван"))),
            TProjectFileFormat::Current},
        // The count byte limits the text: a signature after it is not seen.
        {"signature beyond the count", Counted("abcPROJEKT", 3), TProjectFileFormat::Current},
        {"signature just within the count", Counted("abcPROJEKT", 10), TProjectFileFormat::PRO},
        {"count of zero", Counted("PROJEKT", 0), TProjectFileFormat::Current},
        // The text is at most 59 bytes, whatever the count says.
        {"signature at byte 53", Counted(QByteArray(52, 'x') + "PROJEKT" + padding, 255), TProjectFileFormat::PRO},
        {"signature past byte 60", Counted(QByteArray(53, 'x') + "PROJEKT" + padding, 255),
            TProjectFileFormat::Current},
        // A count larger than the file: only what the file has.
        {"short file", Counted("2008", 200), TProjectFileFormat::Arhiv2008},
        {"one byte", QByteArray("\x07"), TProjectFileFormat::Current},
        {"empty file", QByteArray(), TProjectFileFormat::Current},
        // The current format is a zlib stream: its first byte 0x78 counts 120.
        {"zlib stream", zorvan::ZlibCompress("<?xml version=\"1.0\"?><KELMAR/>"), TProjectFileFormat::Current},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecognizeFormat(c.bytes), c.format) << c.what;
}

TEST(FormatRecognition, HeaderTextIsCountedAndReadInCodePage1251)
{
    EXPECT_EQ(HeaderText(Counted("abcdef", 3)), QStringLiteral("abc"));
    EXPECT_EQ(HeaderText(Counted(zorvan::ToCp1251(QStringLiteral("Проект")))), QStringLiteral("Проект"));
    const QByteArray zlib = QByteArray::fromHex("78") + QByteArray(100, 'a');
    EXPECT_EQ(HeaderText(zlib).size(), 59);
    EXPECT_EQ(HeaderText(QByteArray()), QString());
}

class OlderFormatTest : public ProjectFileTest { };

TEST_F(OlderFormatTest, RecognisedFormatsThatCannotBeReadYetLeaveTheProjectAndSaySo)
{
    project->ДобавитьЭтаж()->Comment = QStringLiteral("открытый");
    project->FilePoject = QStringLiteral("open");
    struct Case {
        QByteArray bytes;
        const char* format;
    };
    const Case cases[] = {
        {Counted("<teploobmen>") + "</teploobmen>", "teplo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const QString path = file(QStringLiteral("older.dat"));
        ASSERT_TRUE(WriteAll(path, c.bytes));
        protocol->lines.clear();
        try {
            load(path);
            ADD_FAILURE() << "an unreadable format was reported as loaded";
        } catch (const EZorvanException& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.format))) << error.message().toStdString();
        }
        EXPECT_EQ(protocol->lines,
            QStringList {QStringLiteral("<b>Ошибка!</b><br /><hr /><br /><img src=\"info\" align=\"middle\"/> Не "
                                        "удалось загрузить файл в формате <B>")
                + QString::fromUtf8(c.format) + QStringLiteral("</B>")});
        ASSERT_EQ(project->Этажи().size(), 1u);
        EXPECT_EQ(project->Этажи().front()->Comment, QStringLiteral("открытый"));
        EXPECT_EQ(project->FilePoject, QStringLiteral("open"));

        // The same bytes handed over without a file reach the same reader.
        try {
            TProjectStorage(project.get(), false, protocol).LoadFromBytes(c.bytes, path);
            ADD_FAILURE() << "an unreadable format was reported as loaded";
        } catch (const EZorvanException& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.format))) << error.message().toStdString();
        }
        EXPECT_EQ(project->Этажи().front()->Comment, QStringLiteral("открытый"));
    }
}

// A file no signature names and that is no compressed project says what it is: an
// uncompressed XML text, an exchange file with a DOCTYPE before its root, an empty file;
// never "неверный заголовок сжатых данных". The open project stays as it was.
TEST_F(OlderFormatTest, PlainXmlDoctypeAndEmptyFilesAreRefusedSayingWhatTheyAre)
{
    project->ДобавитьЭтаж()->Comment = QStringLiteral("открытый");
    const QByteArray longDoctype = "<!DOCTYPE teploobmen SYSTEM \"" + QByteArray(80, 'x') + "\">\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", QByteArray(), "файл пуст"},
        {"plain project XML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KELMAR><Zorvan/></KELMAR>",
            "несжатый текст XML"},
        {"plain XML after a BOM and blanks", "\xEF\xBB\xBF  \n<KELMAR/>", "несжатый текст XML"},
        {"exchange file with a DOCTYPE", "<?xml version=\"1.0\"?>\n" + longDoctype + "<teploobmen></teploobmen>",
            "файл обмена (XML) с объявлением DOCTYPE"},
        {"XML with a DOCTYPE", "<?xml version=\"1.0\"?>\n" + longDoctype + "<KELMAR/>", "с объявлением DOCTYPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("plain.zorvan"));
        ASSERT_TRUE(WriteAll(path, c.bytes));
        try {
            load(path);
            ADD_FAILURE() << "reported as loaded";
        } catch (const EZorvanException& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.says))) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QStringLiteral("сжатых данных"))) << error.message().toStdString();
        }
        ASSERT_EQ(project->Этажи().size(), 1u);
        EXPECT_EQ(project->Этажи().front()->Comment, QStringLiteral("открытый"));
    }
    // A compressed project is not refused by the check, nor is other binary.
    EXPECT_TRUE(zorvan::storage::NotACurrentProject(zorvan::ZlibCompress("<KELMAR/>")).isEmpty());
    EXPECT_TRUE(zorvan::storage::NotACurrentProject(QByteArray("\x01\x02")).isEmpty());
}

} // namespace
