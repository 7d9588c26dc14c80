#pragma once
// Climate parameters of one settlement (a building site): design winter temperatures by
// probability, the lengths and mean temperatures of the periods with a daily mean below
// 0, 8 and 10 °C, humidity, precipitation, wind, pressure, summer temperatures, and a mean
// air temperature and a water-vapour pressure for every month and for the year.
//
// The record writes and reads itself as the attributes of one XML element; the same set
// of attributes serves the user's settlement list and the exchange format. Single-precision
// values are kept as float, so a value typed as -2.2 is written back as -2.20000004768372
// and reads back to the same float.

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/errors.h"

namespace pugi {
class xml_node;
} // namespace pugi

// Probability of the coldest day or five-day period: 0.92 or 0.98.
enum class TKlObespechIndex { klОбесп092, klОбесп098 };
// The heating period bounded by a daily mean of 0, 8 or 10 °C.
enum class TKlTempProdolOtopPerIndex { klt0, klt8, klt10 };
// The months of the monthly values, in calendar order.
enum class TKlMesIndex {
    klЯнварь,
    klФевраль,
    klМарт,
    klАпрель,
    klМай,
    klИюнь,
    klИюль,
    klАвгуст,
    klСентябрь,
    klОктябрь,
    klНоябрь,
    klДекабрь,
};
// The two values of a month or of the year: mean air temperature (°C) and water-vapour pressure.
enum class TKlValueIndex { klРасчТемпер, klУпругостьПара };

inline constexpr int kKlMesCount = 12;

// Display text of a record property and whether the settlement-list editor shows it in
// its basic view.
class TPropNameAttribute {
public:
    TPropNameAttribute(const QString& aPropNameValue, bool aVisible)
        : PropNameValue(aPropNameValue)
        , Visible(aVisible)
    {
    }

    QString PropNameValue;
    bool Visible;
};

class TFullKlimData {
public:
    // A typed write into a cell of another type.
    class EFieldValue : public zorvan::Exception {
    public:
        using zorvan::Exception::Exception;
    };

    // The values of one month or of the year: two cells, owned.
    class TFieldMesValue {
    public:
        // One typed cell: a type code and a dynamic value. The typed writers check the
        // code; Value writes anything unchecked (a text read from a file, for example).
        class TFieldKlValue {
        public:
            static constexpr int kInteger = 3;
            static constexpr int kDouble = 5;
            static constexpr int kString = 256;

            using TValue = std::variant<std::monostate, int, double, QString>;

            explicit TFieldKlValue(int aDataType);

            int DataType() const { return FDataType; }
            // The name of a type code in messages: "Integer", "Double", "String", else empty.
            static QString TypeName(int aDataType);

            const TValue& Value() const { return FValue; }
            void SetValue(const TValue& aValue) { FValue = aValue; }

            // Readers convert: nothing is 0, a text is parsed ("," or "." as the decimal
            // separator). A text that is no number raises zorvan::Exception.
            double DoubleVal() const;
            void SetDoubleVal(double aValue);
            // A real is rounded to the nearest whole number (ties to even).
            int IntVal() const;
            void SetIntVal(int aValue);
            // A real as the program prints it ("," as the decimal separator).
            QString StringVal() const;
            void SetStringVal(const QString& aValue);

        private:
            void CheckType(int aWrittenType) const;

            int FDataType;
            TValue FValue;
        };

        TFieldMesValue();
        TFieldMesValue(const TFieldMesValue&) = delete;
        TFieldMesValue& operator=(const TFieldMesValue&) = delete;

        TFieldKlValue& GetFieldKlValue(TKlValueIndex aIndex) const;
        // Replaces the held cell; a null cell is refused (the old one stays).
        void SetFieldKlValue(TKlValueIndex aIndex, std::unique_ptr<TFieldKlValue> aValue);
        TFieldKlValue& Value(TKlValueIndex aIndex) const { return GetFieldKlValue(aIndex); }

    private:
        std::array<std::unique_ptr<TFieldKlValue>, 2> m_values;
    };

    // One property of the record, in the order of the XML attributes and of the editor's rows.
    struct TPropertyInfo {
        using Member = std::variant<QString TFullKlimData::*, int TFullKlimData::*, float TFullKlimData::*,
            double TFullKlimData::*, bool TFullKlimData::*>;
        const char* Name; // the property's name, UTF-8
        const char* XmlName; // its XML attribute; nullptr for the values kept in memory only
        TPropNameAttribute Attribute;
        Member Field;
    };

    TFullKlimData();
    virtual ~TFullKlimData();
    TFullKlimData(const TFullKlimData&) = delete;
    TFullKlimData& operator=(const TFullKlimData&) = delete;

    // The 34 properties that carry a display text, in order (the year's values have none).
    static const std::vector<TPropertyInfo>& Properties();
    // "klЯнварьklРасчТемпер" ... "klДекабрьklУпругостьПара".
    static QString MonthAttributeName(TKlMesIndex aMonth, TKlValueIndex aValue);
    static const char* const kYearTemperatureAttribute; // "klГодklРасчТемпер"
    static const char* const kYearPressureAttribute; // "klГодklУпругостьПара"
    // A real narrowed to single precision the way the hardware rounds: a finite value
    // beyond the float range becomes an infinity (a plain cast would be undefined).
    static float ToSingle(double aValue);

    // Copies the values (properties up to the minimal July wind speed, and the values of
    // every month and of the year); the comment and the visibility stay as they were.
    void Assign(const TFullKlimData& Source);

    // Whether the record can carry a calculation: the coldest five-day period must be
    // colder than the heating period's mean. A record never filled holds zeros
    // everywhere and fails as well.
    bool Plausible() const;

    // Reads the attributes that are present; an absent one leaves its value. A number
    // attribute that does not convert raises (zorvan::xml::ConversionError); values read
    // before it keep their new values.
    void LoadFromXML(const pugi::xml_node& NodeCity);
    // Writes the values, then the 24 monthly values, then "NameCity".
    void SaveToXML(pugi::xml_node& Node) const;

    // Mean water-vapour pressure of the months whose mean temperature is below 0.01 °C;
    // 0 when there is none.
    double УпругостВодПараЗаПериод() const;
    // Mean of the monthly temperatures that aUsl accepts; an gets their number.
    double СреднесезТемперПрод(const std::function<bool(double)>& aUsl, int& an) const;

    // Indexed views of the design values. A read with an index outside the enumeration
    // gives 0; such a write changes nothing.
    int ТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex aIndex) const;
    void SetТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex aIndex, int aValue);
    int ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex aIndex) const;
    void SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex aIndex, int aValue);
    int ПродолжительностьПериода(TKlTempProdolOtopPerIndex aIndex) const;
    void SetПродолжительностьПериода(TKlTempProdolOtopPerIndex aIndex, int aValue);
    // The single-precision value widened; a written value is rounded to single precision.
    double ТемператураОтопитПериода(TKlTempProdolOtopPerIndex aIndex) const;
    void SetТемператураОтопитПериода(TKlTempProdolOtopPerIndex aIndex, double aValue);

    // The monthly values; writing replaces the held object (a null one is refused).
    TFieldMesValue& Месяцы(TKlMesIndex aMonth) const;
    void SetМесяцы(TKlMesIndex aMonth, std::unique_ptr<TFieldMesValue> aValue);
    // The year's values.
    TFieldMesValue& Год() const { return *m_year; }

    // Values, in the order of the XML attributes. The comment and the visibility live in
    // memory only.
    QString НаселенныйПункт;
    int ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098 = 0;
    int ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092 = 0;
    int ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = 0;
    int ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = 0;
    int ТемператураВоздухаОбеспеченностью094 = 0;
    int АбсолютнаяМинимальнаяТемператураВоздуха = 0;
    float СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца = 0;
    int ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0 = 0;
    float СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = 0;
    int ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 0;
    float СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = 0;
    int ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = 0;
    float СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = 0;
    int СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееХолодногоМесяца = 0;
    int СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца = 0;
    int КоличествоОсадковЗаНоябрьМарт = 0;
    QString ПреобладающееНаправлениеВетраЗаДекабрьФевраль;
    float МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 0;
    float СредняяСкоростьВетраЗаПериодСоСреднейСуточнойТемпературойВоздухаМеньшеИлиРавно8 = 0;
    int БарометрическоеДавление = 0;
    float ЛетоТемператураВоздухаОбеспеченностью095 = 0;
    float ЛетоТемператураВоздухаОбеспеченностью099 = 0;
    float СредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца = 0;
    int АбсолютнаяМаксимальнаяТемператураВоздуха = 0;
    float СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееТеплогоМесяца = 0;
    int СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееТеплогоМесяца = 0;
    int СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца = 0;
    int КоличествоОсадковЗаАпрельОктябрь = 0;
    int СуточныйМаксимумОсадков = 0;
    QString ПреобладающееНаправлениеВетраЗаИюньАвгуст;
    double МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль = 0;
    QString Коментарии;
    bool Visible = false;

private:
    std::array<std::unique_ptr<TFieldMesValue>, kKlMesCount> m_months;
    std::unique_ptr<TFieldMesValue> m_year;
};
