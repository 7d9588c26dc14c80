#pragma once
// A room template: the properties the user filled are set in every room of a floor
// or of the whole building, optionally only in rooms whose name holds a text. An empty
// field (or a choice at "Не изменять") leaves its property alone.

#include <QString>
#include <QStringList>

class TZorvan;
class TEtaj;

struct TShablPomData {
    // 0 "Не изменять", then the room types; item i sets TipN i - 1 and its text.
    int ТипПомещения = 0;
    // Numbers as typed ("," or "."); empty: unchanged. A text that is no number sets
    // the fall-back of its field (18 for the temperature, 0 for the others).
    QString Температура;
    QString ДопТеплопотери;
    QString ДопТеплопоступления;
    QString Pint;
    QString ОбъёмНеКомпВоздуха;
    QString ПлощадьПола;
    // 0 "Не изменять", 1 "Да", 2 "Нет".
    int УчетТеплопостПола = 0;
    // Only rooms whose name holds this text, in any letter case; empty: every room.
    QString Фильтр;
    // Every floor of the project instead of the given floor.
    bool ДляВсехПомещений = false;

    static QStringList ТипыПомещений();
    static QStringList УчетТеплопостПолаItems();
};

class TShablPom {
public:
    // Applies the template; returns the number of rooms it matched. aFloor may be
    // nullptr when the template is for every floor.
    static int Применить(const TShablPomData& aData, TZorvan& aProject, TEtaj* aFloor);
};
