#pragma once
// The heat loss of one enclosure or opening of a room: the transmission loss through
// its net area with the surcharges of the norms, and the heat for the outside air
// that leaks through it. It reads the building only through the model's interfaces,
// fills the enclosure's result object and writes every formula with its numbers into
// the protocol. One object serves a whole calculation run, one enclosure at a time.
//
// Kinds of enclosures are recognised from the construction's name by substrings,
// without regard to case ("СТЕН", "ОКН", "ДВЕР", ...).

#include <QHash>
#include <QString>

#include <memory>

#include "calc/engine_common.h"
#include "model/model_interfaces.h"
#include "model/project.h"

class TFencingCalc : public TZorvanint {
public:
    // Working values of the current enclosure.
    struct TRabData {
        float tnpk = -1000; // outside temperature given through the coefficient; -1000 when none
        float Поправка = 1; // coefficient n of the transmission formula
        float pkk = 1; // the entered coefficient (1 when it was 0)
        double KoefVlianVstrPot = 0; // k of the counter heat flow of the infiltration heat
    };

    // Calculates one enclosure into aРезультат. An enclosure without a construction,
    // or whose net area is below 0.001 m² (panel joints excepted), is reported and
    // left out; the run goes on with the next one.
    void Calc(std::shared_ptr<IОграждение> aОграждение, std::shared_ptr<IРезТрансмПотерьОгражд> aРезультат,
        double aСкоростьВетра);

    // The room whose enclosures are calculated next, with its floor, as the caller
    // already holds them: the enclosures then need not hand out their room (which
    // re-checks its enclosure list) nor the room a new floor adapter (which lists
    // every room of the floor) each time. nullptr lets each enclosure name its room.
    void SetПомещение(std::shared_ptr<IПомещение> aПомещение, std::shared_ptr<IЭтаж> aЭтаж);
    // The construction of the enclosure calculated last; nullptr when it had none.
    std::shared_ptr<IКонструкция> Конструкция() const { return fКонструкция; }

    // ---- Infiltration ----
    // The mass of outside air leaking through the enclosure, kg/h, also stored in the
    // result. A missing enclosure or result keeps the current one; a result given
    // here is filled with the enclosure's names and sizes first. A flow that would
    // need a division by zero (no pressure difference at the top floor, a slot with
    // negative pressure difference) is 0, with a protocol line saying so.
    double GetGInfiltr(std::shared_ptr<IОграждение> aОграждение, std::shared_ptr<IРезТрансмПотерьОгражд> aРезультат,
        double aH, double aV);
    // γ = 3463 · (1/(273 + tн') − 1/(273 + tв)), N/m³.
    double CalcGamma(bool aПротокол, double aТемпНаруж, double aТемпВнутр);
    // Air density by the options' rules, kg/m³, and the rule's formula text.
    double CalcDensity(bool aПротокол, QString& aКоментарии);
    // Δp = (H − h) · γ + 0.5 · ρ · v² · k · 1.4 − Pint, Pa, in single precision.
    float CalcDeltaP(bool aПротокол, float h, float H, float ρ, float γ, float v, float k, float Pint);
    // 1 light opening, 2 wall, 3 slot, 4 panel joint, 5 door, gate and anything else.
    static int InfiltrKind(const QString& aИмя);
    double GInfiltrWindow(double aDeltaP);
    double GInfiltrDoor(double aDeltaP);
    double GInfiltrWall(double aDeltaP, double aDeltaPTop);
    static double GInfiltrSlot(double aDeltaP);
    static double GInfiltrJoint(double aDeltaP, double aDeltaPNorm);
    // The infiltration heat, W, stored in the result's Инфильтрация.
    void CalcQInfiltr(const QString& aКоментарииПлотности, double aH, double aV, double aПлотность);
    // k of the counter heat flow by the glazing named in the construction.
    static double GlazingFactor(const QString& aИмя);

    std::shared_ptr<IОграждение> Ограждение;
    TRabData RabData;
    std::shared_ptr<IРезТрансмПотерьОгражд> FFencingRez;

private:
    // The surcharge of a wall higher than 4 m (aСтена: the construction names a wall).
    static double HeightFactor(bool aСтена, const QString& aОриентация, double aРазмерБ);
    void CalcBonuses(IПомещение* aПомещение);
    // The door part of the surcharge; a second-leaf percentage that cannot be read
    // leaves this enclosure without it (with a protocol line).
    void CalcDoorBonus(const QString& aНаименование);

    // The room of the current enclosure, with the floor and external-wall count read
    // once per room.
    void selectRoom(std::shared_ptr<IПомещение> aПомещение);
    IЭтаж* floor();
    QString floorNumber();
    double floorLevel();
    int externalWalls();
    bool chemicalLaboratory();
    static int infiltrKindOfUpper(const QString& N);
    static double glazingFactorOfUpper(const QString& N);

    IПроект& project();
    IZorvanSettings& settings();
    double roomTemperature() const;
    const QString& upperName() const { return fИмяВерх; }
    double constructionRu() const;
    // A value that is not a finite number (a division by zero on the way) becomes 0
    // with a protocol line naming it.
    double finiteOrZero(double aValue, const QString& aЧто);

    // The construction of the current enclosure and its name as the tests and lines
    // need it (upper case, without markup, escaped for the protocol's mark-up),
    // prepared once per construction name.
    void setConstruction(std::shared_ptr<IКонструкция> aКонструкция);
    std::shared_ptr<IКонструкция> fКонструкция;
    QString fИмя;
    QString fИмяВерх;
    QString fИмяБезРазметки;
    QString fИмяВерхБезРазметки;
    QString fИмяДляПротокола;
    QString fИмяВерхДляПротокола;
    // What the rules read of a construction's upper-case name, decided once per name.
    struct TВидыИмени {
        bool стена = false; // "СТЕН"
        bool стык = false; // "СТЫК"
        bool стыки = false; // "СТЫ": measured by length
        bool покрытие = false; // "КРЫТ"
        bool окноПоВысоте = false; // "ОКН" or "ОКОН"
        bool безНадбавкиДвери = false; // a curtain, a filling, a balcony, insulation, summer
        bool дверной = false; // "ДВЕР", "ВОРОТ" or "ВРАЩАЮЩ"
        bool световойХимЛаб = false; // "ОКН", "ОСТЕК" or "ВИТРАЖ"
        bool зенитныйФонарь = false; // "ФОН" and "ЗЕН"
        int видИнфильтрации = 5;
        double коэфОстекления = 0.7;
    };
    static TВидыИмени видыИмени(const QString& N);
    struct TИменаКонструкции {
        QString Верх;
        QString БезРазметки;
        QString ВерхБезРазметки;
        QString ДляПротокола;
        QString ВерхДляПротокола;
        TВидыИмени Виды;
    };
    TВидыИмени fВиды;
    QHash<QString, TИменаКонструкции> fИменаКонструкций;
    std::shared_ptr<IПомещение> fПомещение;
    std::shared_ptr<IЭтаж> fЭтаж;
    bool fЭтажПрочитан = false;
    bool fПомещениеЗадано = false;
    int fНаружныхСтен = -1;
    int fХимЛаб = -1;
    zorvan::calc::TПлотностиВоздуха fПлотности;
    QString fПлотностьСтрока;
    const zorvan::calc::TПлотностьВоздуха* fПлотностьСтрокаДля = nullptr;
    // The γ line of the last temperatures it was written for.
    QString fГаммаСтрока;
    double fГаммаТемпНаруж = 0;
    double fГаммаТемпВнутр = 0;
};
