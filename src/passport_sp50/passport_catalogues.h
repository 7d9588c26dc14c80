#pragma once
// The fixed pick lists of the passport: purposes of public rooms with their supply-air
// rate, building types with the normalized specific heat consumption for heating and
// ventilation, and the parts of the building a room can belong to. An item's index is
// its key; items never change after construction.

#include <QString>
#include <QStringList>

// Index of the item equal to aText without regard to letter case; -1 when none.
int IndexOfCatalogueItem(const QStringList& aList, const QString& aText);

// Whether two texts of a pick list name the same item: equal once each Latin letter that
// looks like a Cyrillic one is read as that letter (a record may hold a word with a Latin
// "a" where the list's item has the Cyrillic one, or the other way round). Letter case
// counts.
bool SameListItem(const QString& a, const QString& b);
// Index of the item of aList that aText names by SameListItem; -1 when none.
int IndexOfListItem(const QStringList& aList, const QString& aText);

class TНазначОбщестПомещЛист : public QStringList {
public:
    TНазначОбщестПомещЛист();

    // Supply air of public rooms, m3/h: the purpose's rate (m3/h per m2) times aAj, the
    // design area of public rooms; 0 for a text that is not an item.
    double GetКолПритВоздуха(const QString& aНазначОбщестПомещ, double aAj) const;
};

class TТипЗданияЛист : public QStringList {
public:
    TТипЗданияЛист();

    // Normalized specific characteristic of heat consumption for heating and ventilation,
    // W/(m3·°C), of the building type by storeys (and heated area for one-family houses),
    // five per cent lower in climates above 7999 degree-days; 0 for a text that is not
    // an item.
    double GetУдельнХарактерРасходаЭнерг(const QString& aТипЗдания, double aAot, int aКолЭтаж, double aГСОП) const;
    // Which table of which edition gave that value, in words a reader of the passport
    // sees beside it ("по табл. 14 СП 50.13330.2012 ..."); empty where there is none.
    QString ОснованиеУдельнХарактерРасходаЭнерг(const QString& aТипЗдания, double aГСОП) const;
};

class TНазначПомещДляЭнергопаспортаЛист : public QStringList {
public:
    TНазначПомещДляЭнергопаспортаЛист();
};

// The structural schemes the passport's "Конструктивное решение" offers, in the wizard
// and in the passport window alike.
class TКонструктивноеРешениеЛист : public QStringList {
public:
    TКонструктивноеРешениеЛист();
};
