#pragma once
// The layer composition of one enclosure: its material layers from the room side
// outwards, with the conditions of its heat-engineering calculation, and the record
// of that calculation's results. Nothing here reads the building model, so a
// construction of the catalogue can own its composition.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A number as it goes into a formula of the protocol: as many decimals as the value
// has, up to four ("-4,7", "0,045", "20"), so that a line shows the very value the
// calculation used rather than a rounded look-alike.
QString ЧислоФормулы(double aValue);

// One material layer. The getters of its resistances put a missing conductivity or
// thickness right in the layer itself (0.02 W/(m·°C), 500 mm) and leave the formula
// with its numbers in the layer's status line, preceded by the warning of any such
// substitution; the calculation copies that line into its protocol.
class TLayer {
public:
    // A new layer; with a source it copies the name, conductivity, previous thickness
    // and thickness only, and its homogeneity coefficient is 1.
    explicit TLayer(const TLayer* aSource = nullptr);
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    // A name containing "(R)" (case ignored) marks a layer whose Теплопроводность holds a
    // given thermal resistance instead of a conductivity.
    QString Наименование;
    float Теплопроводность = 0; // λ, W/(m·°C)
    float ПредыдушТолщина = 0; // thickness before the insulation calculation replaced it, mm
    float Воздухопроницаемость = 0; // the layer's share of the enclosure's air-permeation figure
    float КоэфПаропрониц = 0; // μ, mg/(m·h·Pa)
    double КоэфТеплоусв = 0; // s, W/(m²·°C)
    double Толщина = 0; // δ, mm
    double Yusv = 0;
    double ТермСопротивДо = 0; // sum of the layer resistances from the first layer through this one
    double ПаропронОтУлицыДоЭтого = 0; // vapour-permeation resistance from the outside up to this layer
    bool Утиплитель = false; // the insulation layer
    double ТемпПлоскМаксУвлаж = 0; // temperature of the plane of maximum moistening, °C
    double ТемпНаПоверОтПомещ = 0; // room-side boundary temperature, °C
    double ТемпНаПоверОтУлицы = 0; // outside boundary temperature, °C
    double КоэфОднородн = 0; // homogeneity coefficient r

    // The last status or warning text written by a getter below.
    const QString& СтатусРасчёта() const { return m_статус; }

    // Thermal resistance R, m²·°C/W (times r unless the layer is an "(R)" layer).
    double ТермическоеСопротивление();
    // Vapour-permeation resistance δ / μ / 1000.
    double СопротивлениеПаропроницанию();
    // Thermal inertia D = s · δ / λ / 1000.
    double Din();
    // The plane of maximum moistening lies in this layer (false when either
    // temperature is not a number).
    bool ПлоскМаксималУвлажнения() const;

private:
    QString m_статус;
};

// Receives every protocol line that a calculation over the composition writes.
using TСтатусРасчётаProc = std::function<void(const QString&)>;

// The composition: owns its layers (first = room side) and carries the conditions.
// Not copyable: Assign copies what a composition hands on.
class TLayersB {
public:
    explicit TLayersB(TСтатусРасчётаProc aСтатусРасчёта = {});
    ~TLayersB();
    TLayersB(const TLayersB&) = delete;
    TLayersB& operator=(const TLayersB&) = delete;

    QString Автор;
    double МаксСкорВетр = 0; // max of the mean January wind speeds by rhumb, m/s
    double ВысотЗдания = 0; // building height, m
    double НорПопВоздПрон = 0; // normative transverse air permeability Gн, kg/(m²·h)
    double МинСкорВетр = 0; // min of the mean July wind speeds by rhumb, m/s
    double КоэфТеплоотдВнутрПоверх = 0; // W/(m²·°C), from the additional data
    double МаксСуммСолнРад = 0; // W/m²
    double СредЗначСуммСолнРад = 0; // W/m²
    double КоэфПоглМатНарПов = 0;
    double МаксАмплТемпНарВоз = 0; // °C
    double CредТемпИюль = 0; // mean July outside temperature, °C
    QString ТипПомещДляВлажн;
    QString ТипЗданияСтр; // building type text
    QString ОгрДляКоэфNСтр; // enclosure kind in the wording of older files
    double ОтноситВлажнПомещ = 0; // φ, %
    double ТемперВнутр = 18; // tв, °C
    double ТемперНар = 0; // tн, °C
    double ТемпОтопитПериод = 0; // tот, °C
    double ОтопитПериод = 0; // zот, days
    double ТемперСмежного = 5; // tсм, °C
    double ПредДопусПриращВлажн = 0; // %

    // αв and αн: a stored 0 reads as 8.7 and 23, and that value is kept.
    double АлфаВнутр() const;
    void SetАлфаВнутр(double aValue) { m_алфаВнутр = aValue; }
    double АлфаНар() const;
    void SetАлфаНар(double aValue) { m_алфаНар = aValue; }

    // The enclosure kind, a row name of the norm table. An empty name takes
    // ОгрДляКоэфNСтр; a name the table does not know is translated through the table's
    // old names; what is still empty becomes "Стена наружная". The result is kept.
    QString ИмяОграждения() const;
    void SetИмяОграждения(const QString& aValue) { m_имяОграждения = aValue; }

    // Homogeneity coefficient r; setting it writes it into every layer.
    double КоэфОднородн() const { return m_коэфОднородн; }
    void SetКоэфОднородн(double aValue);

    // The enclosure borders an adjacent space (its kind contains "утеплен").
    bool ЕстьСмежноеПомещ() const;
    // The outside temperature tx of the enclosure: ТемперСмежного next to an adjacent
    // space, ТемперНар otherwise.
    double ТемпВнешняя() const;
    // Room-side temperature of the first layer and outside temperature of the last; 0
    // without layers.
    double ТемпНаПоверОтПомещ() const;
    double ТемпНаПоверНаруж() const;

    // The status callback given at creation (may be empty).
    const TСтатусРасчётаProc& СтатусРасчёта() const { return m_статусРасчёта; }

    // Layers.
    int Count() const { return static_cast<int>(m_items.size()); }
    TLayer* Items(int aIndex) const; // nullptr outside the list
    int IndexOf(const TLayer* aLayer) const; // -1 when not in the list
    // Moves the layer at aFrom to aTo; false when either index is outside the list.
    bool Move(int aFrom, int aTo);

    // Removes the layers and zeroes every condition from МаксСкорВетр to
    // ПредДопусПриращВлажн; Автор, ИмяОграждения and КоэфОднородн stay.
    void Clear();
    TLayer* ДобавитьНовыйСлой();
    // Inserts "новый слой N" at aIndex clamped to 0 .. Count() − 1.
    TLayer* ВставитьСлой(int aIndex);
    TLayer* Add(const TLayer& Value);
    TLayer* Add(const QString& aName, float aLamda, float aTols);
    bool УдалитьСлой(const TLayer* aLayer);

    // Copies the conditions a window or a construction hands on (not the author, wind,
    // height, air permeability, solar, amplitude and July values nor
    // ПредДопусПриращВлажн) and replaces the layers by copies.
    void Assign(const TLayersB& Sourse);
    void Assign(const TLayersB* Sourse);

private:
    TLayer* Append(std::unique_ptr<TLayer> aLayer);

    mutable double m_алфаВнутр = 0;
    mutable double m_алфаНар = 0;
    mutable QString m_имяОграждения;
    double m_коэфОднородн = 1;
    TСтатусРасчётаProc m_статусРасчёта;
    std::vector<std::unique_ptr<TLayer>> m_items;
};

// The results of one heat-engineering calculation.
class TLayrsResult {
public:
    double ТермСопротТребСанГиг = 0; // required resistance by sanitary conditions
    double ТермСопротТребЭнергоЭф = 0; // required resistance by energy saving
    double ГСОП = 0; // degree-days of the heating period
    double ТемпТочкиРосы = 0;
    double ТемпНаВнутрПоверхНарУгла = 0;
    double ТемпНаВнутрПовОгр = 0;
    double ТемпНарПовОгр = 0;
    double ТребСопрВоздПрон = 0;
    double КоэфN = 0;
    double ФактТеплПоток = 0;
    double ФактТермичСопрСтены = 0;
    double РасчСопрПаропр = 0;
    double ТребСопрПаропр = 0;
    double КолВоздуха = 0;
    double ТребуемПаропрониц = 0;
    double КолПара = 0;
    double ПерепадТемперПоверхн = 0; // normative difference Δtн between room air and inner surface
    double НормАмплКолеб = 0;
    double РасчётАмплКолеб = 0;

    // The larger of the two requirements.
    double ТермичСопротРасчётн() const;
    void Clear();
    void Assign(const TLayrsResult& aLayrsResult);
};
