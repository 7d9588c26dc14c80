#pragma once
// The energy-passport record of a project: one typed cell per value of TValueIndex,
// each cell holding a value of one fixed kind (Integer, Double, Boolean or String),
// whether the user typed it or the calculation produced it, a formula text and a
// format mask. The passport calculation, wizard and window read and fill it; the
// project file stores it cell by cell.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <variant>

#include "climate/solar_record.h"
#include "model/model_interfaces.h"
#include "platform/errors.h"

// The cells of the record, in this order.
enum class TValueIndex : int {
    enТипЗдания, // 0
    enКоэфКомпактн, // 1
    enСреднТемперПодвал, // 2
    enПлощПокрытий, // 3
    enПлощПерекрытНадПроезд, // 4
    enОбщаяПлощНарСтенОбщПом, // 5
    enПлощадьСтенЗдания, // 6
    enПлощОстеклСВ, // 7
    enПлощОстеклЗ, // 8
    enПлощОстеклЮЗ, // 9
    enПлощОстеклС, // 10
    enПлощОстеклЮВ, // 11
    enПлощОстеклВ, // 12
    enПлощОстеклСЗ, // 13
    enПлощОстеклЮ, // 14
    enСреднТемперОбщ, // 15
    enОбщаяПлощНарСтенТехПомЛЛУ, // 16
    enПлощВсегоОстекл, // 17
    enОтаплОбъемОбщестЧасти, // 18
    enСреднТемперТехЛЛУ, // 19
    enПлощЭксплКровли, // 20
    enРасчКолЖителей, // 21
    enПлощПолаЖилПомещ, // 22
    enКоэфОстекления, // 23
    enПлощВходДверей, // 24
    enОтаплОбъемЗдания, // 25
    enПлощПерекрытНадПодвал, // 26
    enПлощСовмещКровлПокр, // 27
    enОбщаяПлощНарСтенЖилПом, // 28
    enВысотаДоВытяжнойШахты, // 29
    enПлощПолаОбщПомещ, // 30
    enОтаплОбъемТехнЧастиЛЛУ, // 31
    enСреднТемперЖил, // 32
    enОтаплОбъемЖилойЧасти, // 33
    enОбщаяПлощФасадов, // 34
    enОбщаяПлощНарОгр, // 35
    enСуммаПлощЭтажЗдания, // 36
    enСредняяТемпХолодПятиДневки, // 37
    enСредняяТемпОтопитПериода, // 38
    enПродолжитОтопитПериода, // 39
    enГСОП, // 40
    enВнутрТемпература, // 41
    enУделВентХаракт, // 42
    enКоэфСниженияОбъема, // 43
    enКоэфЭффектРекуператора, // 44
    enСреднКратнВоздухообменаЖил, // 45
    enСреднКратнВоздухообменаЖилЛК, // 46
    enСреднКратнВоздухообменаОбщ, // 47
    enСреднКратнВоздухообменаТехЛЛУ, // 48
    enКолИнфВоздОбщ, // 49
    enКолИнфВоздТехЛЛУ, // 50
    enКолИнфВоздЖилЛК, // 51
    enУдельнТеплоемкВоздуха, // 52
    enСреднПлотнПриточнВоздуха, // 53
    enКолПриточВоздЖил, // 54
    enВысотаТиповогоЭтажа, // 55
    enНазначОбщестПомеш, // 56
    enКолПритВоздухаОбщ, // 57
    enКолРабочЧасовВентиляции, // 58
    enКолЧасовУчетИнф, // 59
    enУделХарактБытТепловыд, // 60
    enРасчЗаселКвартир, // 61
    enВеличБытТеплВыд1м2, // 62
    enУделХарактТеплопостСолнРад, // 63
    enТеплопСолнцРад, // 64
    enКоэфОтносПронСолнРадиацииОкн, // 65
    enКоэфОтносПронСолнРадиацииФон, // 66
    enКоэфЗетененияОкн, // 67
    enКоэфЗетененияФон, // 68
    enПлощЗенитнФонар, // 69
    enПлощВитражей, // 70
    enПлощЧердПокрытий, // 71
    enРасчетУдельХарактРасхТеплЭнергии, // 72
    enУделТеплозащХарактЗдания, // 73
    enКоэфЭффектАвторегОтопл, // 74
    enКоэфУчетаДопТеплопСО, // 75
    enРасхТеплЭнерОтоплВентЗданОтопПериод, // 76
    enОбщТеплопЗданЗаОтопПериод, // 77
    enУдельРасхТеплЭнергииЗаОтопПериод, // 78
    enВысотаЗдания, // 79
    enАдресЗдания, // 80
    enРазработчикПроекта, // 81
    enАдресРазработчика, // 82
    enШифрПроекта, // 83
    enНазначениеЗдания, // 84
    enЭтажность, // 85
    enКоличествоКвартир, // 86
    enРазмещениеВЗастройке, // 87
    enКонструктивноеРешение, // 88
    enРасчетнаяТемператураЧердака, // 89
    enПлощПерекрытийТеплЧерд, // 90
    enПлощПерекрытийНадТехПодпольем, // 91
    enПлощПерекрытийНадПроездами, // 92
    enПлощСтенВЗемле, // 93
    enПлощБалконДверейНаружПерх, // 94
    enОбщийКоэфТеплоперЗдания, // 95
    enТарифЦенаТепловЭнергии, // 96
    enСреднКратнВоздухообменаЗдания, // 97
    enКоэфСнижТеплопотрЖилЗданийПоквартУчета, // 98
    enКоэфУчитСнижТеплопостПериодПревышТеплопот, // 99
    enНормирУдельХарактРасхТеплЭнергии, // 100
    enКлассЭнергоСбер, // 101
    enСоотвествуетПроект, // 102
    enРасчетнаяТемператураТехподполья, // 103
    enСуммаПлощЭтажЗданияФакт, // 104
    enПлощПолаЖилПомещФакт, // 105
    enПлощПолаОбщПомещФакт, // 106
    enОтаплОбъемЗданияФакт, // 107
    enКоэфОстекленияФакт, // 108
    enКоэфКомпактнФакт, // 109
    enОбщаяПлощНарОгрФакт, // 110
    enПлощОстеклСФакт, // 111
    enПлощОстеклСВФакт, // 112
    enПлощОстеклВФакт, // 113
    enПлощОстеклЮВФакт, // 114
    enПлощОстеклЮФакт, // 115
    enПлощОстеклЮЗФакт, // 116
    enПлощОстеклЗФакт, // 117
    enПлощОстеклСЗФакт, // 118
    enПлощВсегоОстеклФакт, // 119
    enОбщаяПлощФасадовФакт, // 120
    enОбщийКоэфТеплоперЗданияНорм, // 121
    enСреднКратнВоздухообменаЗданияНорм, // 122
    enВеличБытТеплВыд1м2Норм, // 123
    enТарифЦенаТепловЭнергииНорм, // 124
    enУделТеплозащХарактЗданияНорм, // 125
    enУделВентХарактНорм, // 126
    enУделХарактБытТепловыдНорм, // 127
    enУделХарактТеплопостСолнРадНорм, // 128
    enКоэфЭффектАвторегОтоплФакт, // 129
    enКоэфСнижТеплопотрЖилЗданийПоквартУчетаФакт, // 130
    enКоэфЭффектРекуператораФакт, // 131
    enКоэфУчитСнижТеплопостПериодПревышТеплопотФакт, // 132
    enКоэфУчетаДопТеплопСОФакт, // 133
    enСкоростьВетра, // 134
    enКоэфЭффектАвторегОтоплНорм, // 135
    enКоэфСнижТеплопотрЖилЗданийПоквартУчетаНорм, // 136
    enКоэфЭффектРекуператораНорм, // 137
    enКоэфУчитСнижТеплопостПериодПревышТеплопотНорм, // 138
    enКоэфУчетаДопТеплопСОНорм, // 139
    enОболочкаУдовлетворяетНормТреб, // 140
    enУдельныйВесНарВоздуха, // 141
    enКоличестовоЭтажейВышеОтмЗемли, // 142
    enКоличестовоЭтажейНижеОтмЗемли, // 143
    enПервыйЭтажОбщПом, // 144
    enЕстьНаВторомИВышеЭтажЖилПом, // 145
    enЕстьНаПоследнемЭтажТехПом, // 146
    enКоэфПолезИспользТеплопоступ, // 147
    enСреднПродолжПребЛюдНеделю, // 148
    enТеплопОтОсвещения, // 149
    enПродолжОсвещеЗаНеделю, // 150
    enПродолжРаботыОргтехники, // 151
    enУстановМощнОргтехн, // 152
    enКолРабЧасовНеделю, // 153
    enПлощадьПолаЛЛУ, // 154
};
inline constexpr int kValueIndexCount = 155;

// Who put a cell's value there: the user or the calculation.
enum class TFieldValueMode { fvlUser, fvlCalc };

// A cell's value: empty until something is stored, else one of the four kinds.
using TFieldVariant = std::variant<std::monostate, int, double, bool, QString>;

class IFieldValue {
public:
    virtual ~IFieldValue() = default;
    // Stores the value unchanged, whatever the cell's kind.
    virtual void SetValue(const TFieldVariant& aValue) = 0;
    virtual TFieldVariant GetValue() = 0;
    // The stored value converted: an empty cell gives 0, the empty text or false;
    // numbers convert between kinds; a text converts to a number only when it reads as
    // one (with "," or "."), else zorvan::Exception is raised.
    virtual double AsDouble() = 0;
    virtual QString AsString() = 0;
    virtual int AsInteger() = 0;
    virtual bool AsBoolean() = 0;
    virtual TFieldValueMode GetMode() = 0;
    virtual QString GetФормулаРасчёта() = 0;
    virtual QString GetFrmtMaska() = 0;
    // Nothing sets the formatted value text: it stays empty.
    virtual QString GetFrmtValue() = 0;
    virtual std::shared_ptr<IСекцияЗданияЛист> GetСекцияЗданияЛист() = 0;
    virtual void SetMode(TFieldValueMode aValue) = 0;
    virtual void SetФормулаРасчёта(const QString& aValue) = 0;
    // Typed stores: the cell must be of that kind, else TZorvanEnData::EFieldValue is
    // raised and the cell stays as it was.
    virtual void SetDouble(double aValue) = 0;
    virtual void SetString(const QString& aValue) = 0;
    virtual void SetInteger(int aValue) = 0;
    virtual void SetBoolean(bool aValue) = 0;
    virtual void SetFrmtMaska(const QString& aValue) = 0;
    virtual void SetСекцияЗданияЛист(std::shared_ptr<IСекцияЗданияЛист> aValue) = 0;
    // The kind code of the cell: 3 Integer, 5 Double, 11 Boolean, 256 String.
    virtual int GetDataType() = 0;
};

class IДанЭнергоПаспорта {
public:
    virtual ~IДанЭнергоПаспорта() = default;
    virtual void SetСолнечРад(std::shared_ptr<IСолнечРад> aValue) = 0;
    virtual void SetВсеКонструкции(std::shared_ptr<IВсеКонструкции> aValue) = 0;
    virtual std::shared_ptr<IСолнечРад> GetСолнечРад() = 0;
    virtual std::shared_ptr<IВсеКонструкции> GetВсеКонструкции() = 0;
    // An index outside TValueIndex raises zorvan::ArgumentOutOfRange.
    virtual std::shared_ptr<IFieldValue> GetFieldValue(TValueIndex aIndex) = 0;
    // Puts aValue in place of the cell, then gives it the record's input mode. A null
    // cell is refused (zorvan::Exception): every index always has a cell.
    virtual void SetFieldValue(TValueIndex aIndex, std::shared_ptr<IFieldValue> aValue) = 0;
    virtual TFieldValueMode GetInputMode() = 0;
    // The cells keep their modes; only cells put in later take the new one.
    virtual void SetInputMode(TFieldValueMode aValue) = 0;
    // Setting the date marks it as given (by a calculation, by the user or by a file).
    virtual void SetДатаЗаполнения(const QDateTime& aValue) = 0;
    virtual QDateTime GetДатаЗаполнения() = 0;
    // False while the record holds only the time it was created at: such a date is not
    // kept in the project file, so a file without one reads and writes as before.
    virtual bool GetДатаЗаполненияЗадана() = 0;
    virtual std::shared_ptr<IСекцияЗданияЛист> GetСекцияЗданияЛист() = 0;
    virtual void SetСекцияЗданияЛист(std::shared_ptr<IСекцияЗданияЛист> aValue) = 0;
    virtual std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоRo() = 0;
    virtual void SetВсеКонстрСортПоRo(std::shared_ptr<IМодифКонструцияЛист> aValue) = 0;
    virtual std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоИмени() = 0;
    virtual void SetВсеКонстрСортПоИмени(std::shared_ptr<IМодифКонструцияЛист> aValue) = 0;
    // The flats' area, m², for the occupancy per person: worked out from the model each
    // time the record is filled, not kept in the project file (0 until then).
    virtual double GetПлощадьКвартир() { return 0; }
    virtual void SetПлощадьКвартир(double) { }
    // The rooms of the living area Aж ("101 Гостиная — 20,0 м²"), kept as the flats' area.
    virtual QStringList GetЖилыеПомещения() { return {}; }
    virtual void SetЖилыеПомещения(const QStringList&) { }
};

class TZorvanEnData : public IДанЭнергоПаспорта {
public:
    // A typed store into a cell of another kind.
    class EFieldValue : public zorvan::Exception {
    public:
        using zorvan::Exception::Exception;
    };

    class TFieldValue : public IFieldValue {
    public:
        static constexpr int kInteger = 3;
        static constexpr int kDouble = 5;
        static constexpr int kBoolean = 11;
        static constexpr int kString = 256;
        // "Integer", "Double", "Boolean", "String"; empty for another code.
        static QString TypeName(int aDataType);

        explicit TFieldValue(int aDataType);

        void SetValue(const TFieldVariant& aValue) override { FValue = aValue; }
        TFieldVariant GetValue() override { return FValue; }
        double AsDouble() override;
        QString AsString() override;
        int AsInteger() override;
        bool AsBoolean() override;
        TFieldValueMode GetMode() override { return FMode; }
        QString GetФормулаРасчёта() override { return FФормулаРасчёта; }
        QString GetFrmtMaska() override { return FFrmtMaska; }
        QString GetFrmtValue() override { return FFrmtValue; }
        std::shared_ptr<IСекцияЗданияЛист> GetСекцияЗданияЛист() override { return FСекцияЗданияЛист; }
        void SetMode(TFieldValueMode aValue) override { FMode = aValue; }
        void SetФормулаРасчёта(const QString& aValue) override { FФормулаРасчёта = aValue; }
        void SetDouble(double aValue) override;
        void SetString(const QString& aValue) override;
        void SetInteger(int aValue) override;
        void SetBoolean(bool aValue) override;
        void SetFrmtMaska(const QString& aValue) override { FFrmtMaska = aValue; }
        void SetСекцияЗданияЛист(std::shared_ptr<IСекцияЗданияЛист> aValue) override
        {
            FСекцияЗданияЛист = std::move(aValue);
        }
        int GetDataType() override { return FDataType; }

    private:
        void CheckType(int aStoredType) const;

        int FDataType;
        TFieldVariant FValue;
        TFieldValueMode FMode = TFieldValueMode::fvlUser;
        QString FФормулаРасчёта;
        QString FFrmtMaska;
        QString FFrmtValue;
        std::shared_ptr<IСекцияЗданияЛист> FСекцияЗданияЛист;
    };

    // 155 cells of their kinds, the filling date now (not yet given), an empty solar record, and the
    // site defaults "Отдельно стоящее" and "Каркасное" (all letters Cyrillic).
    TZorvanEnData();

    // The kind code a cell of that index is created with.
    static int DataTypeOf(TValueIndex aIndex);
    // The cell's name, UTF-8: the index's name without its "en" ("КоэфКомпактн"), as
    // reports and the project file know the cells.
    static const char* ValueName(TValueIndex aIndex);

    void SetСолнечРад(std::shared_ptr<IСолнечРад> aValue) override { FСолнечРад = std::move(aValue); }
    void SetВсеКонструкции(std::shared_ptr<IВсеКонструкции> aValue) override { FВсеКонструкции = std::move(aValue); }
    std::shared_ptr<IСолнечРад> GetСолнечРад() override { return FСолнечРад; }
    std::shared_ptr<IВсеКонструкции> GetВсеКонструкции() override { return FВсеКонструкции; }
    std::shared_ptr<IFieldValue> GetFieldValue(TValueIndex aIndex) override;
    void SetFieldValue(TValueIndex aIndex, std::shared_ptr<IFieldValue> aValue) override;
    TFieldValueMode GetInputMode() override { return FInputMode; }
    void SetInputMode(TFieldValueMode aValue) override { FInputMode = aValue; }
    void SetДатаЗаполнения(const QDateTime& aValue) override
    {
        FДатаЗаполнения = aValue;
        FДатаЗаполненияЗадана = true;
    }
    QDateTime GetДатаЗаполнения() override { return FДатаЗаполнения; }
    bool GetДатаЗаполненияЗадана() override { return FДатаЗаполненияЗадана; }
    std::shared_ptr<IСекцияЗданияЛист> GetСекцияЗданияЛист() override { return FСекцияЗданияЛист; }
    void SetСекцияЗданияЛист(std::shared_ptr<IСекцияЗданияЛист> aValue) override
    {
        FСекцияЗданияЛист = std::move(aValue);
    }
    std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоRo() override { return FВсеКонстрСортПоRo; }
    void SetВсеКонстрСортПоRo(std::shared_ptr<IМодифКонструцияЛист> aValue) override
    {
        FВсеКонстрСортПоRo = std::move(aValue);
    }
    std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоИмени() override { return FВсеКонстрСортПоИмени; }
    double GetПлощадьКвартир() override { return FПлощадьКвартир; }
    void SetПлощадьКвартир(double aValue) override { FПлощадьКвартир = aValue; }
    QStringList GetЖилыеПомещения() override { return FЖилыеПомещения; }
    void SetЖилыеПомещения(const QStringList& aValue) override { FЖилыеПомещения = aValue; }
    void SetВсеКонстрСортПоИмени(std::shared_ptr<IМодифКонструцияЛист> aValue) override
    {
        FВсеКонстрСортПоИмени = std::move(aValue);
    }

    TFieldValueMode InputMode() const { return FInputMode; }
    QDateTime ДатаЗаполнения() const { return FДатаЗаполнения; }

    // Describes the formulas of the cells; there is nothing to describe yet.
    void ПодготовитьОписаниеФормул() { }

private:
    static size_t slot(TValueIndex aIndex);

    std::array<std::shared_ptr<IFieldValue>, kValueIndexCount> FFields;
    TFieldValueMode FInputMode = TFieldValueMode::fvlUser;
    std::shared_ptr<IСолнечРад> FСолнечРад;
    std::shared_ptr<IВсеКонструкции> FВсеКонструкции;
    std::shared_ptr<IМодифКонструцияЛист> FВсеКонстрСортПоRo;
    std::shared_ptr<IМодифКонструцияЛист> FВсеКонстрСортПоИмени;
    double FПлощадьКвартир = 0;
    QStringList FЖилыеПомещения;
    std::shared_ptr<IСекцияЗданияЛист> FСекцияЗданияЛист;
    QDateTime FДатаЗаполнения;
    bool FДатаЗаполненияЗадана = false;
};

// What the project file keeps of a real cell of the record: the value rounded half away
// from zero to two decimals in extended precision (12.345 → 12.35; 2.675, a hair below in
// binary, → 2.67), but for the two cells the file keeps as they are.
double RoundPassportValue(double aValue);
bool PassportValueKeptWhole(TValueIndex aIndex);
double StoredPassportValue(TValueIndex aIndex, double aValue);
