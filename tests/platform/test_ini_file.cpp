// The INI reader and writer: order, names, kept lines and limits.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "support/special_files.h"

namespace {

using zorvan::IniFile;

// The text mixes a byte order mark, both kinds of line end, an empty value and a repeated key.
// Lists keep the file's order and spelling, while lookups ignore case.
TEST(IniFile, ReadsSectionsAndKeysInOrderWithoutCase)
{
    const IniFile ini = IniFile::Parse("\xEF\xBB\xBF"
                                       "[ReAutoNumRoom]\r\n"
                                       "Номер = 12 \r\n"
                                       "Префикс=А-1\r\n"
                                       "Пусто=\r\n"
                                       "\r\n"
                                       "[Вторая]\n"
                                       "Флаг=1\n"
                                       "Номер=первый\n"
                                       "номер=второй\n"
                                       "Нет=0\n"
                                       "Слово=да\n");
    EXPECT_EQ(ini.Sections(), (QStringList {"ReAutoNumRoom", "Вторая"}));
    EXPECT_EQ(ini.Keys("reautonumroom"), (QStringList {"Номер", "Префикс", "Пусто"}));
    // The spaces round the name and the value and the carriage return are dropped, so "Номер = 12
    // " gives 12.
    EXPECT_EQ(ini.Value("REAUTONUMROOM", "номер"), QStringLiteral("12"));
    EXPECT_EQ(ini.Value("ReAutoNumRoom", "Пусто"), QString(""));
    // Флаг stands only in Вторая: a key missing from its own section is not looked for in the
    // others.
    EXPECT_FALSE(ini.Value("ReAutoNumRoom", "Флаг").has_value());
    EXPECT_FALSE(ini.Value("Третья", "Номер").has_value());
    EXPECT_EQ(ini.Text("Вторая", "Номер"), QStringLiteral("первый")) << "the first of repeated keys counts";
    EXPECT_TRUE(ini.Bool("Вторая", "Флаг", false));
    EXPECT_FALSE(ini.Bool("Вторая", "Нет", true));
    EXPECT_TRUE(ini.Bool("Вторая", "Слово", true)) << "no number gives the fall-back";
    EXPECT_FALSE(ini.Bool("Вторая", "Нигде", false));
}

TEST(IniFile, EveryLeadingByteOrderMarkIsDroppedSoNoSectionIsGained)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    // Were one of the three marks kept, the first line would not begin with a bracket and its
    // header would be missed. The text written back has no mark either.
    const IniFile ini = IniFile::Parse(bom + bom + bom + "[Раздел]\nКлюч=1\n");
    EXPECT_EQ(ini.Sections(), QStringList {"Раздел"});
    EXPECT_EQ(ini.Value("Раздел", "Ключ"), QStringLiteral("1"));
    EXPECT_EQ(QString::fromUtf8(ini.Serialize()), QStringLiteral("[Раздел]\nКлюч=1\n"));
}

TEST(IniFile, ManyKeysOfASectionKeepTheFirstOfEachNameWithoutRegardToCase)
{
    QByteArray text = "[Большой]\n";
    for (int i = 0; i < 40000; ++i)
        text += "Ключ" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    // These names repeat keys 7 and 39999 in another case, so the count stays 40000 and the first
    // values win. The ключ7 after the next header is a new key.
    text += "КЛЮЧ7=повтор\nключ39999=повтор\n[Другой]\nключ7=свой\n";
    const IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.Keys("Большой").size(), 40000);
    EXPECT_EQ(ini.Value("Большой", "ключ7"), QStringLiteral("7"));
    EXPECT_EQ(ini.Value("Большой", "Ключ39999"), QStringLiteral("39999"));
    EXPECT_EQ(ini.Value("Другой", "Ключ7"), QStringLiteral("свой")) << "each section has its own names";
    // Reading the written text and writing it again must change nothing, even with the repeated
    // keys in it.
    EXPECT_EQ(IniFile::Parse(ini.Serialize()).Serialize(), ini.Serialize());
    EXPECT_TRUE(ini.Serialize().contains("\nКЛЮЧ7=повтор\n")) << "a repeated key is kept as a line";
}

TEST(IniFile, WritesPlainUtf8AndKeepsWhatItDoesNotKnow)
{
    IniFile ini = IniFile::Parse("; заголовок\n"
                                 "вне=раздела\n"
                                 "[Раздел]\n"
                                 "Б=1\n"
                                 "# примечание\n"
                                 "строка без знака\n"
                                 "\n"
                                 "[Хвост]\n"
                                 "Я=я\n");
    ini.SetValue("раздел", "Б", "2");
    // A new key goes behind the last key of its section, so А lands after Б and before the note,
    // not at the section's end.
    ini.SetValue("Раздел", "А", "новое");
    ini.SetBool("Новый", "Флаг", true);
    // An empty name makes a section of its own, written as [], which is not the same as the lines
    // before the first header.
    ini.SetBool("", "Пустой раздел", false);
    // A line break inside a value would start a new line of the file, so each one, \r\n counting
    // as one, is written as a single space.
    ini.SetValue("Хвост", "Строки", "раз\r\nдва\nтри");
    EXPECT_FALSE(ini.Value("", "вне").has_value()) << "lines before any header are no section";
    EXPECT_TRUE(ini.RemoveKey("Хвост", "я"));
    EXPECT_FALSE(ini.RemoveKey("Хвост", "я"));

    EXPECT_EQ(QString::fromUtf8(ini.Serialize()),
        QStringLiteral("; заголовок\n"
                       "вне=раздела\n"
                       "[Раздел]\n"
                       "Б=2\n"
                       "А=новое\n"
                       "# примечание\n"
                       "строка без знака\n"
                       "\n"
                       "[Хвост]\n"
                       "Строки=раз два три\n"
                       "[Новый]\n"
                       "Флаг=1\n"
                       "[]\n"
                       "Пустой раздел=0\n"));
    const IniFile again = IniFile::Parse(ini.Serialize());
    EXPECT_EQ(again.Serialize(), ini.Serialize());
    EXPECT_EQ(again.Value("", "Пустой раздел"), QStringLiteral("0"));
}

TEST(IniFile, FilesOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("zorvan.ini");

    IniFile missing;
    EXPECT_FALSE(missing.Load(path));

    IniFile ini;
    ini.SetValue("ReAutoNumRoom", "Начало", "1");
    ASSERT_TRUE(ini.Save(path));
    IniFile read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read.Value("ReAutoNumRoom", "Начало"), QStringLiteral("1"));
    EXPECT_FALSE(ini.Save(dir.filePath("нет/такой/папки.ini")));

    {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing data: one byte above the limit. The block
        // closes the file before Load opens it.
        ASSERT_TRUE(big.resize(IniFile::kMaxFileSize + 1));
    }
    EXPECT_FALSE(read.Load(path)) << "no settings file is that large";
    // The object still held the section loaded above; a refused load must leave it empty, not with
    // the old settings.
    EXPECT_TRUE(read.Sections().isEmpty());
}

TEST(IniFile, APipeOrADeviceIsNotReadAndNothingWaits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath("pipe.ini");
    const QString zero = dir.filePath("zero.ini");
    ASSERT_TRUE(zorvan::test::MakePipe(pipe));
    ASSERT_TRUE(zorvan::test::MakeZeroLink(zero));
    for (const QString& path : {pipe, zero}) {
        IniFile ini;
        // Set beforehand to show that a refused load empties the object.
        ini.SetValue("Раздел", "Ключ", "1");
        // Starts as true, so that a Load that never came to set it fails the check below.
        bool loaded = true;
        EXPECT_TRUE(zorvan::test::ReturnsOnPipe(pipe, [&] { loaded = ini.Load(path); })) << path.toStdString();
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(ini.Sections().isEmpty());
    }
}

} // namespace
