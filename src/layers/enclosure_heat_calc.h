#pragma once
// The heat-engineering calculation of one enclosure from its composition: degree-days
// of the heating period, dew point, coefficient n and normative difference of the
// enclosure kind, actual and required resistances, surface, corner and layer-boundary
// temperatures, heat flow; and the moisture, air-permeation, air-gap and insulation
// operations. Every step writes its formula with the numbers into the protocol.
//
// Symbols: tв = ТемперВнутр; tx = the enclosure's outside temperature
// (TLayersB::ТемпВнешняя); αв, αн through the composition's getters; R = actual total
// resistance; n = coefficient n; Δtн = normative temperature difference.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "layers/layer_composition.h"

class TТеплоРасчетОграждения {
public:
    // Works over a composition and a result record that stay the caller's. Either may
    // be nullptr: the object then works on an empty composition or a record of its own,
    // so an operation that needs one never reads through a null pointer.
    TТеплоРасчетОграждения(TLayersB* aLayersB, TLayrsResult* aRezData);
    ~TТеплоРасчетОграждения();
    TТеплоРасчетОграждения(const TТеплоРасчетОграждения&) = delete;
    TТеплоРасчетОграждения& operator=(const TТеплоРасчетОграждения&) = delete;

    // The last protocol line, and the protocol (non-empty lines only).
    const QString& СтатусРасчёта() const { return FСтатусРасчёта; }
    const QStringList& СтатусРасчётаЛист() const { return fСтатусРасчётаЛист; }
    TLayrsResult* RezData() const { return FRezData; }

    // ---- main calculation ----------------------------------------------------------

    // ГСОП = (tв − tот) · zот, with its protocol line.
    double GetGSOP(double aТемперВнутр, double aТемпОтопитПериод, double aОтопитПериод);
    // R = 1/αв + Σ layer resistances + 1/αн with the protocol; also fills each layer's
    // ТермСопротивДо.
    double ФактТермичСопротивСтены();
    // τв = tв − n · (tв − aТемпВнеш) / (R · αв); 0 with an error line for R ≤ 0.01.
    // Stored in RezData.
    double РасчетТемпНаВнутрПовОгр(double aКоэфN, double aТемпВнеш, double aФактТермичСопрСтены);
    // τн = aТемпВнеш + n · (tв − aТемпВнеш) / (R · αн); 0 with an error line for
    // R ≤ 0.01. Stored in RezData.
    double РасчетТемпНаНарПовОгр(double aКоэфN, double aТемпВнеш, double aФактТермичСопрСтены);
    // Inner surface temperature in the outer corner; aТемпВнеш without layers.
    double GetТемперУгла(double aТемпВнеш, double aФактТермичСопрСтены);
    // (a · ГСОП + b) · n of the energy-saving table; 0 outside it. Writes no line.
    double GetТермиСопротТребЭнергоЭф(double aГСОП, double aКоэфN, int aИндексТипаЗдания, int aИндексТипаОграждения);
    // n · (tв − tн) / (Δtн · αв); 0 with an error line without Δtн.
    double GetТермСопротТребСанГиг(
        double aТемперВнутр, double аТемперНар, double aКоэфN, double aАлфаВнутр, double aПерепадТемперПоверхн);
    // q = n · (tв − aТемпВнеш) / R; 0 with an error line for R ≤ 0.01.
    double GetQ(double aКоэфN, double aТемпВнеш, double aФактТермичСопрСтены);
    // The temperatures on every layer boundary, written into the layers.
    void РасчётТемперНаПоверхнВсехСлоев();
    // The required resistance: the larger of the energy-saving and sanitary ones, both
    // stored in RezData; 0 when the enclosure kind is not in the norm table.
    double НормирСопротив();

    // ---- moisture --------------------------------------------------------------------

    // Vapour-permeation resistance summed from the outside; fills each layer's
    // ПаропронОтУлицыДоЭтого.
    double РасчПаропронСтеныОтУлицы();
    // Sets ТемпПлоскМаксУвлаж of every layer. atнотр: mean outside temperature of the
    // months below 0 °C; aeв, aeнотр: vapour pressures of the room air and of the
    // outside air of those months, Pa.
    void РасчетТемпПлоскМаксУвлаж(double atнотр, double aeв, double aeнотр);
    // The first layer (room side first) holding the plane of maximum moistening.
    TLayer* НайтиСлойМаксимУвлажн() const;
    // Marks and returns the insulation layer: the smallest conductivity, the first on
    // a tie. An "(R)" layer holds a resistance, not a conductivity, and is never taken.
    TLayer* НайтиУтеплитель();
    // Temperature in the plane of possible condensation (the outside face of the
    // insulation layer) for the outside temperature atni:
    // tв − n · (tв − atni) · (1/αв + ТермСопротивДо of the insulation) / R.
    double GetТемпПлоскВозможКонд(double atni, double aКоэфN);

    // ---- class operations -------------------------------------------------------------

    // Building-type index from case-sensitive substrings; 0 when none matches.
    static std::uint8_t ИндексТипаЗдания(const QString& aТипЗдания);
    // tр = (φ/100)^k · (tв + 273) − 273, k = 0.0533 below 53 %, else 0.0549.
    static double ПосчитатьТочкуРосы(double aОтноситВлажнПомещ, double aТемперВнутр);
    static double GetГСОП(double aТемперВнутр, double aТемпОтопитПериод, double aОтопитПериод);
    // n of the process-wide norm table's row of that kind; 1 without such a row.
    static double КоэфN(const QString& aНаименованиеОграждения);
    // The whole calculation into aRezData. Its protocol goes into aProtolList when
    // one is given.
    static void Расчёт(TLayersB& aLayers, TLayrsResult& aRezData, QStringList* aProtolList = nullptr);
    // НормирСопротив of a calculation over aLayers with a result record of its own.
    static double ПосчитатьНормирСопротив(TLayersB& aLayers, QStringList* aProtolList = nullptr);
    static double ПосчитатьНормирСопротив(TLayersB* aLayers); // 0 for nullptr

    // Sum of the layers' air-permeation figures; layers without one are left out.
    static double ПосчитатьВоздухопроницСтены(TLayersB& aLayers, QStringList* aProtolList = nullptr);
    // Thermal resistance of a closed air gap aТолщина metres thick, m²·°C/W.
    static double ПостчитатьRoВоздушПрослойки(
        double aТолщина, bool aГоризонт, bool aТемпПоложит, bool aТепловПотокВВерх);
    // Thickness of the insulation layer that meets the required resistance, mm, or 0
    // when none is needed. The protocol replaces the content of aProtolList.
    static double ПосчитатьТолщУтеплителя(TLayersB& aLayers, QStringList& aProtolList);

    // Air-permeation check: true when the enclosure's air-permeation figure exceeds the
    // required Δp / Gн, with Δp from the outside and room temperatures, the building
    // height and the January wind. Fills КолВоздуха and ТребСопрВоздПрон of aRezData
    // when one is given.
    static bool РасчётВоздухопроницаемости(
        TLayersB& aLayers, TLayrsResult* aRezData = nullptr, QStringList* aProtolList = nullptr);
    // Over-moistening check: the planes of maximum moistening for the mean outside
    // temperature of the months below 0 °C (aСреднТемперОтрицМес, °C) and the mean
    // vapour pressure of those months (aУпругостьПараОтрицМес, hPa, as the climate
    // record holds it); the room's vapour pressure is φ/100 times the saturation
    // pressure at tв. Gives the layer of maximum moistening; without one it marks the
    // insulation layer and gives nullptr.
    static TLayer* ПереувлОграждКонстр(TLayersB& aLayers, double aСреднТемперОтрицМес, double aУпругостьПараОтрицМес,
        QStringList* aProtolList = nullptr);

private:
    // Writes one protocol line: it becomes СтатусРасчёта and, when not empty, is
    // appended to the protocol and handed to the composition's status callback.
    void Записать(const QString& aLine);
    void ВыполнитьРасчёт();
    double ТолщинаУтеплителя();
    double ВоздухопроницСтены();
    TLayersB& Слои() const { return *FLayersB; }

    std::unique_ptr<TLayersB> m_пустойСостав;
    TLayrsResult m_своиРезультаты;
    TLayersB* FLayersB;
    QString FСтатусРасчёта;
    QStringList fСтатусРасчётаЛист;
    TLayrsResult* FRezData;
};
