#pragma once
// Building sections: parts of a building with their own stairwells and heights,
// with the infiltration values the passport keeps for three groups of rooms.

#include <QString>

#include <memory>
#include <vector>

#include "model/lifetime.h"
#include "model/model_interfaces.h"

class TСекцияЗдания {
public:
    int Номер = 0;
    double Высота = 0; // m, up to the top of the section's exhaust shaft
    QString Примечание;

    // Stair and lift nodes.
    double ПлощадьОконЛЛУ = 0;
    double ПлощадьДверейЛЛУ = 0;
    double СреднВоздухПроницОконЛЛУ = 0;
    double СреднВоздухПроницДверЛЛУ = 0;
    double РазностьДавленийОкнаЛЛУ = 0;
    double РазностьДавленийДвериЛЛУ = 0;
    double СреднТемпЛЛУПом = 0;
    double УдельныйВесВнутрВоздухаЛЛУПом = 0;
    // Public rooms.
    double ПлощадьОконОбщ = 0;
    double ПлощадьДверейОбщ = 0;
    double СреднВоздухПроницОконОбщ = 0;
    double СреднВоздухПроницДверОбщ = 0;
    double РазностьДавленийОкнаОбщ = 0;
    double РазностьДавленийДвериОбщ = 0;
    double СреднТемпОбщПом = 0;
    double УдельныйВесВнутрВоздухаОбщПом = 0;
    // Stairwells of residential parts.
    double ПлощадьОконЖилвЛК = 0;
    double ПлощадьДверейЖилвЛК = 0;
    double СреднВоздухПроницОконЖилвЛК = 0;
    double СреднВоздухПроницДверЖилвЛК = 0;
    double РазностьДавленийОкнаЛестнКлеткиЖил = 0;
    double РазностьДавленийДвериЛестнКлеткиЖил = 0;
    double СреднТемпЛестнКлетки = 0;
    double УдельныйВесВнутрВоздухаЛестнКлеткиЖил = 0;

    // A new adapter over this section on every call.
    std::shared_ptr<IСекцияЗдания> GetInterface();

    const TModelLife& Life() const { return m_life; }

private:
    TModelLife m_life;
};

class TСекцияЗданияЛист {
public:
    // The sections in order; the list owns them. The project file appends the
    // sections it reads here directly, keeping their stored numbers.
    std::vector<std::unique_ptr<TСекцияЗдания>> Лист;

    int Count() const { return static_cast<int>(Лист.size()); }
    // Appends a new section numbered by the count of sections after appending.
    TСекцияЗдания* Add();
    void Delete(const TСекцияЗдания* aСекцияЗдания);
    void Clear();
    // The last section in list order with that number; nullptr when none.
    TСекцияЗдания* GetСекцияЗдания(int aНомер) const;
    TСекцияЗдания* СекцияЗдания(int aНомер) const { return GetСекцияЗдания(aНомер); }

    // A new adapter over the sections as they are now, on every call.
    std::shared_ptr<IСекцияЗданияЛист> GetInterface();
};
