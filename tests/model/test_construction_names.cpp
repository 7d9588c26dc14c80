// The catalogue of construction names: its JSON form, grouping on load, refusal of
// damaged files and the catalogue shipped in Base/.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "model/construction_names.h"
#include "model/constructions.h"
#include "model/exception.h"
#include "model/paths.h"
#include "platform/text_rules.h"
#include "support/small_disk.h"
#include "support/temp_env.h"

namespace {

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

TГруппыИменКонстр TwoGroups()
{
    TГруппыИменКонстр list;
    list.push_back(std::make_unique<TГруппаИменКонстр>(U("Стены, наружные"), U("Ограждения")));
    list.back()->Add(U("Стена кирпичная"));
    list.back()->Add(U("Стена панельная"));
    list.push_back(std::make_unique<TГруппаИменКонстр>(U("Окна"), U("ПРОЕМЫ")));
    list.back()->Add(U("Окно двойное"));
    return list;
}

// Groups as "name|type: item, item" lines, for comparisons that show the difference.
QStringList Describe(const TГруппыИменКонстр& aList)
{
    QStringList lines;
    for (const auto& group : aList)
        lines << group->Name + "|" + group->sType + ": " + group->Items.join(", ");
    return lines;
}

TEST(ConstructionNames, SavedFormKeepsMemberOrderAndNumbersItemsAcrossGroups)
{
    const QDateTime date(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString text = QString::fromUtf8(TStorageNameKonstr::ВТекст(TwoGroups(), date));

    // Root members in their order, four-space indentation, the date in the program's form.
    const QStringList keys = {"\"KELMAR\": \"Zorvan2020\"", U("\"title\": \"Список ограждений и проемов\""),
        "\"Ver\": \"1\"", "\"Date\": \"05.03.2024 14:07:09\"", "\"Items\": {"};
    qsizetype last = -1;
    for (const QString& key : keys) {
        const qsizetype at = text.indexOf("\n    " + key);
        ASSERT_GT(at, last) << key.toStdString();
        last = at;
    }
    // Items numbered over both groups; the type is the group name up to its comma.
    const QString expected = U(R"(        "Item_1": {
            "Name": "Стена кирпичная",
            "GrupName": "Стены, наружные",
            "Type": "СТЕНЫ"
        },
        "Item_2": {
            "Name": "Стена панельная",
            "GrupName": "Стены, наружные",
            "Type": "СТЕНЫ"
        },
        "Item_3": {
            "Name": "Окно двойное",
            "GrupName": "Окна",
            "Type": "ОКНА"
        }
)");
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();

    // Read back: the same groups and names in order; the kind is the written type.
    TГруппыИменКонстр reread;
    TStorageNameKonstr::ЗагрузитьИзТекста(text.toUtf8(), &reread, "mem");
    EXPECT_EQ(Describe(reread),
        (QStringList {U("Стены, наружные|СТЕНЫ: Стена кирпичная, Стена панельная"), U("Окна|ОКНА: Окно двойное")}));
}

TEST(ConstructionNames, LoadAppendsToGroupsWhoseNameContainsTheItemsGroup)
{
    TГруппыИменКонстр list;
    list.push_back(std::make_unique<TГруппаИменКонстр>(U("Окна"), U("ПРОЕМЫ")));
    list.back()->Add(U("Окно"));
    const QByteArray text = U(R"({"Items": {
        "Item_1": {"Name": "Окно тройное", "GrupName": "окн", "Type": "ОКН"},
        "Item_2": {"Name": "Дверь", "GrupName": "Двери", "Type": "ДВЕРИ", "Extra": [1, {"a": 2}]},
        "Item_3": {"GrupName": "Двери"},
        "Item_4": {"Name": "Без группы"},
        "Item_5": {"Name": "Тоже без группы", "Type": "X"}
    }, "Other": {"deep": [[]]}})")
                                .toUtf8();
    TStorageNameKonstr::ЗагрузитьИзТекста(text, &list, "mem");
    EXPECT_EQ(Describe(list),
        (QStringList {
            U("Окна|ПРОЕМЫ: Окно, Окно тройное"), U("Двери|ДВЕРИ: Дверь, "), U("|: Без группы, Тоже без группы")}));

    // Loading the same text again doubles the names instead of replacing them.
    TStorageNameKonstr::ЗагрузитьИзТекста(text, &list, "mem");
    EXPECT_EQ(list[0]->Items.size(), 3);
    EXPECT_EQ(list.size(), 3u);

    TStorageNameKonstr::ЗагрузитьИзТекста(text, nullptr, "mem"); // nothing to fill, nothing happens
}

TEST(ConstructionNames, DamagedTextIsRefusedWithAMessageAndLeavesTheListAlone)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "не текст JSON"},
        {"{\"Items\": {\"Item_1\": {\"Name\": \"Окно\"", "не текст JSON"},
        {"{\"Items\": {}} trailing", "не текст JSON"},
        {"\xFF\xFE{}", "не текст JSON"},
        {"{\"Items\": {\"Item_1\": {\"Name\": \"\xC3\x28\"}}}", "не текст JSON"},
        {"[1, 2]", "в начале файла нет объекта"},
        {"\"Items\"", "в начале файла нет объекта"},
        {"{\"title\": \"x\"}", "нет объекта \"Items\""},
        {"{\"Items\": [1]}", "\"Items\" не является объектом"},
        {"{\"Items\": {\"Item_7\": \"Окно\"}}", "элемент \"Item_7\" не является объектом"},
        {"{\"Items\": {\"Item_2\": {\"Name\": 5}}}", "значение \"Name\" элемента \"Item_2\" не является текстом"},
        {"{\"Items\": {\"Item_2\": {\"GrupName\": {}}}}", "значение \"GrupName\" элемента \"Item_2\""},
    };
    for (const auto& c : cases) {
        TГруппыИменКонстр list = TwoGroups();
        const QStringList before = Describe(list);
        try {
            TStorageNameKonstr::ЗагрузитьИзТекста(QByteArray(c.text), &list, "/x/names.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EZorvanException& error) {
            EXPECT_TRUE(error.message().contains("\"/x/names.json\"")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(U(c.reason))) << c.text << " -> " << error.message().toStdString();
        }
        EXPECT_EQ(Describe(list), before) << c.text;
    }

    // Nesting deep enough to exhaust a recursive reader is refused, not followed.
    TГруппыИменКонстр list;
    const QByteArray deep = "{\"Items\": {}, \"x\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    EXPECT_THROW(TStorageNameKonstr::ЗагрузитьИзТекста(deep, &list, "deep"), EZorvanException);
}

class ConstructionNameFiles : public zorvan::test::IsolatedEnvironment { };

TEST_F(ConstructionNameFiles, SaveOntoAFullDiskKeepsTheOldFile)
{
    zorvan::test::SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    const QString path = disk.Path(QStringLiteral("names.json"));
    TStorageNameKonstr::Сохранить(path, TwoGroups());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(disk.Fill());
    try {
        TStorageNameKonstr::Сохранить(path, TГруппыИменКонстр());
        ADD_FAILURE() << "a save onto a full disk reported success";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(),
            QStringLiteral("Не удалось записать файл \"%1\": на диске недостаточно места; освободите место или "
                           "сохраните в другую папку. Прежний файл не изменён.")
                .arg(path));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(ConstructionNameFiles, SavedToTheUsersBaseFolderAndFoundThere)
{
    EXPECT_THROW(
        {
            try {
                TГруппыИменКонстр list;
                TStorageNameKonstr::ЗагрузитьКаталог(&list);
            } catch (const EZorvanException& error) {
                EXPECT_EQ(
                    error.message(), U("Нет переменной Path_Base, не удалось загрузить Наименование_Ограждений.json"));
                throw;
            }
        },
        EZorvanException);

    const QString written = TStorageNameKonstr::СохранитьВБазуПользователя(TwoGroups());
    EXPECT_TRUE(written.startsWith(documents)) << written.toStdString();
    TГруппыИменКонстр list;
    TStorageNameKonstr::ЗагрузитьКаталог(&list);
    EXPECT_EQ(Describe(list),
        (QStringList {U("Стены, наружные|СТЕНЫ: Стена кирпичная, Стена панельная"), U("Окна|ОКНА: Окно двойное")}));

    // A folder in place of the file, and a file that cannot be created.
    EXPECT_THROW(TStorageNameKonstr::Загрузить(documents, &list), EZorvanException);
    EXPECT_THROW(TStorageNameKonstr::Загрузить(documents + "/none.json", &list), EZorvanException);
    EXPECT_THROW(TStorageNameKonstr::Сохранить(documents + "/no/such/folder/x.json", list), EZorvanException);
    // A failed save leaves the file that was there.
    QFile::setPermissions(QFileInfo(written).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(QFileInfo(written).absolutePath()).isWritable()) {
        EXPECT_THROW(TStorageNameKonstr::Сохранить(written, TГруппыИменКонстр()), EZorvanException);
        TГруппыИменКонстр again;
        TStorageNameKonstr::Загрузить(written, &again);
        EXPECT_EQ(again.size(), 2u);
    }
    QFile::setPermissions(
        QFileInfo(written).absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The source tree's Base/, else the copy next to the test program.
QString ShippedCatalogue()
{
    const QString fromSource = QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/") + kФайлНаименованийОграждений;
    if (QFileInfo(fromSource).isFile())
        return QFileInfo(fromSource).canonicalFilePath();
    return QCoreApplication::applicationDirPath() + "/Base/" + kФайлНаименованийОграждений;
}

TEST(ShippedConstructionNames, GroupsOfOpeningsAndEnclosuresWhoseNamesHaveTheirKind)
{
    TГруппыИменКонстр list;
    ASSERT_NO_THROW(TStorageNameKonstr::Загрузить(ShippedCatalogue(), &list));
    ASSERT_GE(list.size(), 8u);
    int openings = 0, enclosures = 0;
    for (const auto& group : list) {
        const bool opening = zorvan::SameText(group->sType, U("ПРОЕМЫ"));
        ASSERT_TRUE(opening || zorvan::SameText(group->sType, U("Ограждения"))) << group->sType.toStdString();
        (opening ? openings : enclosures) += 1;
        EXPECT_FALSE(group->Items.isEmpty()) << group->Name.toStdString();
        // A construction named from the catalogue is classified as its group says.
        for (const QString& name : group->Items) {
            TOgragKonstr konstr;
            konstr.Name = name;
            const auto kind = konstr.ТипКонструкции();
            EXPECT_TRUE(kind == TOgragKonstr::TТипКонстр::кнстПроемИОграждение
                || kind == (opening ? TOgragKonstr::TТипКонстр::кнстПроем : TOgragKonstr::TТипКонстр::кнстОграждение))
                << name.toStdString();
        }
    }
    EXPECT_GE(openings, 3);
    EXPECT_GE(enclosures, 4);

    // The file is exactly what saving the catalogue with its date writes.
    QFile file(ShippedCatalogue());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto match = QRegularExpression("\"Date\": \"([^\"]*)\"").match(QString::fromUtf8(bytes));
    ASSERT_TRUE(match.hasMatch());
    const QDateTime date = QDateTime::fromString(match.captured(1), "dd.MM.yyyy hh:mm:ss");
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(TStorageNameKonstr::ВТекст(list, date), bytes);
}

} // namespace
