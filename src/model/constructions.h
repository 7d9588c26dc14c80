#pragma once
// Constructions: named build-ups (a wall of a certain make, a window type, a roof)
// with their resistances, referred to by number from the enclosures, and the
// catalogue that numbers and finds them.

#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "layers/layer_composition.h"
#include "model/lifetime.h"
#include "model/model_interfaces.h"

class IМодифКонструция;

// The sums from which the coefficient n of a construction's envelope area follows: the
// coefficient typed on each enclosure (0 counts as 1), or, for an enclosure facing a
// space of a known temperature t, n = (tв − t)/(tв − tот) by the temperatures of the
// passport (SP 50 formula 5.4; SNiP table 6 takes the design outdoor temperature).
struct TКоэфNСуммы {
    double площадь = 0; // all the areas summed
    double nA = 0; // Σ n·A of the areas with a typed coefficient
    double площадьТ = 0; // Σ A of the areas facing a temperature
    double At = 0; // Σ A·t of those
    // Adds an area behind which the enclosure's coefficient aPopKoef says what lies
    // (from 0 to 1 a coefficient n, below 0 or above 1 the temperature behind).
    void Добавить(double aPopKoef, double aA);
    void Добавить(const TКоэфNСуммы& aOther);
    // The area-weighted n for the passport's indoor temperature aTв and the reference
    // outdoor temperature aTн; 1 without areas. A temperature above aTв gives n = 0.
    double N(double aTв, double aTн) const;
    // The mean temperature of the areas facing a temperature; nullopt for none.
    bool ЕстьТемпература() const { return площадьТ > 0; }
    double СредняяТемпература() const { return площадьТ > 0 ? At / площадьТ : 0; }
    // The area-weighted temperature behind all the areas, a typed n standing for the
    // space at t = tв − n·(tв − tот) (the formula of n turned round), so that this
    // temperature gives back N(aTв, aTот) by that formula; 0 without areas.
    double ТемператураЗаПлощадями(double aTв, double aTот) const;
};

// Summary totals of one construction over the building.
struct TenOgrItog {
    double SummS_poln = 0; // full area
    double SummS_ch = 0; // net area after openings
    QString Coment; // where the construction is used
    double AiRo = 0; // area divided by Ro
    double AllSummS_ch = 0;
    // Areas by orientation "С", "СВ", "В", "ЮВ", "Ю", "ЮЗ", "З", "СЗ".
    double C = 0, CV = 0, V = 0, UV = 0, U = 0, UZ = 0, Z = 0, CZ = 0;
    // n of the net areas that lie in the thermal envelope.
    TКоэфNСуммы nСуммы;
};

class TOgragKonstr {
public:
    enum class TТипКонстр { кнстПроем, кнстОграждение, кнстПроемИОграждение, кнстНеопределено };

    TOgragKonstr();
    virtual ~TOgragKonstr();
    TOgragKonstr(const TOgragKonstr&) = delete;
    TOgragKonstr& operator=(const TOgragKonstr&) = delete;

    int nOgr = -1; // -1 until numbered
    QString Name;
    QString Comment;
    double Ro() const { return m_ro; }
    void SetRo(double aValue);
    double Ru = 0;
    double Dlina = 0;
    double Visota = 0;
    double Tau = 0;
    double K = 0;
    double Vpr = 0;
    double PotA = 0;
    double PotB = 0;
    bool Используется = false;
    double RoНормир();
    void SetRoНормир(double aValue) { m_roНормир = aValue; }
    double RoФакт = 0;
    double ПлощадьРабочая = 0;
    double ПлощадьФактическая = 0;
    double ПлощадьОсновнойЧастиЗдания = 0;
    double ПлощадьПодвальнойЧасти = 0;
    double ПлощадьТехничПомещЛЛУ = 0;
    double ПлощадьЛКиЛЛУ = 0;
    double NОсновнойЧастиЗдания = 0;
    double NПодвальнойЧасти = 0;
    double NТехничПомещЛЛУ = 0;
    // n of the working area of the main part, summed by the working-area walk.
    TКоэфNСуммы NСуммыОсновной;
    TLayersB* FLayers() const { return m_layers.get(); }
    TenOgrItog enOgrItog;

    TТипКонстр ТипКонструкции() const;
    // Interior by its name ("ВНУТР"); the name alone, whatever the building does with it.
    bool Внутрение() const;
    // An attic floor (cold or warm) or a floor over a basement or a technical
    // underground (heated or not): kinds the norm counts in the thermal envelope
    // whatever the temperature of the space behind them. The remark decides when it
    // names a kind of construction, else the name.
    bool ОболочкаПоВиду() const;
    // The kind the passports' tables of the envelope file the construction under
    // ("стен наружных", "чердачных перекрытий", "входных дверей", ...): decided by the
    // remark when it names a kind, else by the name, the windows of stair and lift nodes
    // apart (after a working-area walk). A construction of no kind keeps its remark, or
    // its name, as the label: КатегорияИзвестна tells them apart.
    QString КатегорияПаспорта() const;
    static bool КатегорияИзвестна(const QString& aКатегория);
    static bool ОболочкаПоВиду(const QString& aName, const QString& aComment);
    // Set by the last walk of the working areas: the construction was met only in
    // enclosures between heated rooms, so it is no part of the thermal envelope.
    bool ТолькоВнутри = false;
    // Left out of the thermal envelope: interior by name, or met only inside.
    bool ВнеОболочки() const { return Внутрение() || ТолькоВнутри; }

    void Assign(const TOgragKonstr& aSource);
    // A new adapter on every call; the construction keeps the newest.
    std::shared_ptr<IКонструкция> GetInterface();
    void GetAiRo();

    const TModelLife& Life() const { return m_life; }

private:
    double m_ro = 0;
    double m_roНормир = 0;
    std::unique_ptr<TLayersB> m_layers;
    std::shared_ptr<IКонструкция> m_adapter;
    TModelLife m_life;
};

// The fixed resistance of the heating norms of a floor on the ground, m²·°C/W, zones 1
// to 4: a construction named for its zone gets it before a calculation
// (TAllOgragKonstr::ApplyFloorZoneResistances), and the floor panel starts each zone of
// a room from it.
inline constexpr std::array<double, 4> kFloorZoneResistance = {2.1, 4.3, 8.6, 14.2};

// The catalogue: an ordered list of (number text, construction) that owns its
// constructions and draws new numbers from NOgrCount.
class TAllOgragKonstr {
public:
    TAllOgragKonstr() = default;
    ~TAllOgragKonstr();
    TAllOgragKonstr(const TAllOgragKonstr&) = delete;
    TAllOgragKonstr& operator=(const TAllOgragKonstr&) = delete;

    int NOgrCount = 0;

    int Count() const { return static_cast<int>(m_entries.size()); }
    TOgragKonstr* Items(int aIndex) const; // nullptr outside the list
    QString Strings(int aIndex) const; // the number text of an entry

    // Numbers aObj when it has no free number and appends it; nullptr for nullptr.
    TOgragKonstr* AddOgr(std::unique_ptr<TOgragKonstr> aObj);
    TOgragKonstr* SeekOgrN(int n) const;
    TOgragKonstr* SeekOgrRoRu(const QString& _Name, double _Ro, double _Ru) const;
    // Destroys every construction, from the last entry to the first; NOgrCount stays.
    void Clear();
    // Destroys aObj and removes its entry; false when it is not in the catalogue.
    bool Remove(const TOgragKonstr* aObj);

    // Preparation for a heat-loss calculation: a construction whose name holds
    // "ЗОНА 1" ... "ЗОНА 4" (any case) is a floor zone on the ground and gets that
    // zone's fixed resistance (kFloorZoneResistance); with several zones in one name the
    // last one wins.
    void ApplyFloorZoneResistances();
    // Whether ApplyFloorZoneResistances would change a resistance.
    bool FloorZoneResistancesDiffer() const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TOgragKonstr>>> m_entries;
};

// A grouped construction for the passport tables: one construction or a group of
// constructions that the passport shows as one line.
class TМодифКонструция {
public:
    TМодифКонструция() = default;
    virtual ~TМодифКонструция() = default;
    TМодифКонструция(const TМодифКонструция&) = default;
    TМодифКонструция& operator=(const TМодифКонструция&) = default;

    QString Коментарий;
    QString Наименование;
    double Ro = 0;
    double Ru = 0;
    double RoНормир = 0;
    double RoФакт = 0;
    double ПлощадьРабочая = 0;
    double ПлощадьФактическая = 0;
    QString Обозначение;

    // Copies everything except ПлощадьФактическая.
    virtual void Assign(const TМодифКонструция& aSource);
    // A new adapter over a copy of this summary on every call.
    std::shared_ptr<IМодифКонструция> GetInterface() const;
};

// The constructions in use, grouped for the passport tables in two ways: by their
// text, Ro and Ru (ЛистRo) and by their text alone (ЛистИмя). Internal constructions
// are left out; each list is sorted by Наименование and numbered (Обозначение).
class TСортКонструкцииЛист {
public:
    class TСортКонструкция : public TМодифКонструция {
    public:
        double ПлощадьЛЛУ = 0;
        // The working area outside stair and lift nodes.
        double ПлощадьНеЛЛУ() const;
        bool ЭтоОкно() const;
        // Also copies ПлощадьЛЛУ when aSource is a TСортКонструкция.
        void Assign(const TМодифКонструция& aSource) override;
    };

    TСортКонструкцииЛист() = default;
    // Groups aКонструкции (the distinct constructions in use, in order of first use).
    explicit TСортКонструкцииЛист(const std::vector<TOgragKonstr*>& aКонструкции);

    // Empties both lists and fills them anew from aКонструкции (nullptr entries are
    // skipped); the lists come out sorted and numbered.
    void Заполнить(const std::vector<TOgragKonstr*>& aКонструкции);

    int КоличествоRo() const { return static_cast<int>(m_листRo.size()); }
    int КоличествоИмя() const { return static_cast<int>(m_листИмя.size()); }
    // The items of ЛистRo and ЛистИмя; an index outside the list raises zorvan::Exception.
    const TСортКонструкция& GetItems(int Index) const;
    const TСортКонструкция& GetItemsИмя(int Index) const;
    const TСортКонструкция& ЛистRo(int Index) const { return GetItems(Index); }
    const TСортКонструкция& ЛистИмя(int Index) const { return GetItemsИмя(Index); }

    // The item one construction contributes before grouping: its category as the
    // name, its resistances and its areas.
    static TСортКонструкция ЭлементКонструкции(TOgragKonstr& aKonstr);

private:
    std::vector<TСортКонструкция> m_листRo;
    std::vector<TСортКонструкция> m_листИмя;
};
