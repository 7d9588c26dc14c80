#pragma once
// The catalogue of ready construction names ("Наружная стена", "Окно с двухкамерным
// стеклопакетом", ...) grouped by kind, which the construction window offers the
// user. It lives in the JSON reference file "Наименование_Ограждений.json":
//
//   { "KELMAR": "Zorvan2020", "title": "Список ограждений и проемов", "Ver": "1",
//     "Date": "<dd.MM.yyyy hh:mm:ss>",
//     "Items": { "Item_1": { "Name": ..., "GrupName": ..., "Type": ... }, ... } }
//
// Items are numbered from 1 over all groups in list order; "Type" is the group name
// upper-cased and cut before its first comma. Member order matters to the people who
// edit the file by hand, so it is kept exactly as written.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One group of names: its caption ("Ограждения, стены наружные"), its kind text
// ("ОГРАЖДЕНИЯ", "ПРОЕМЫ") and the names in order.
class TГруппаИменКонстр {
public:
    TГруппаИменКонстр(const QString& aName, const QString& asType)
        : Name(aName)
        , sType(asType)
    {
    }

    QString Name;
    QString sType;
    QStringList Items;

    // Appends a name; gives its index.
    int Add(const QString& aName);
};

// The catalogue in memory: the groups in order, owned by the list.
using TГруппыИменКонстр = std::vector<std::unique_ptr<TГруппаИменКонстр>>;

// The file name of the catalogue in the base folders.
inline const QString kФайлНаименованийОграждений = QStringLiteral("Наименование_Ограждений.json");

class TStorageNameKonstr {
public:
    TStorageNameKonstr() = delete;

    // Adds the catalogue of the file to aList (nothing happens for a null list). Each
    // item joins the first group whose name contains its group name, ignoring case (or
    // equals it), else a new group appended with the item's group name and type; the
    // groups already in aList stay. A file that is missing, too large, not JSON or not a
    // catalogue raises EZorvanException naming the file, and aList is left as it was.
    static void Загрузить(const QString& aFileName, TГруппыИменКонстр* aList);
    // Writes aList to aFileName through a temporary file, replacing it; raises
    // EZorvanException when it cannot be written (the old file then stays).
    static void Сохранить(const QString& aFileName, const TГруппыИменКонстр& aList);

    // The same on bytes; aSourceName names the source in messages.
    static void ЗагрузитьИзТекста(const QByteArray& aText, TГруппыИменКонстр* aList, const QString& aSourceName);
    static QByteArray ВТекст(const TГруппыИменКонстр& aList, const QDateTime& aDate);

    // The kind written for a group: its name upper-cased and cut before the first comma.
    static QString ТипГруппы(const QString& aGroupName);

    // The catalogue found in the base folders (user's, installed, program's);
    // raises EZorvanException when none holds it or it cannot be read.
    static void ЗагрузитьКаталог(TГруппыИменКонстр* aList);
    // Writes the catalogue to the user's base folder; gives the file written.
    static QString СохранитьВБазуПользователя(const TГруппыИменКонстр& aList);
};
