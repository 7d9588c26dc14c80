/*
 * Holds the figures of a run in nested nodes that are filled and read through setters and getters.
 * A parent makes a child with NewItem, which lists it at once and hands it back to be filled;
 * AddItem instead takes a node made elsewhere. Readers walk down with Count and Items. A parent's
 * totals are not computed from its children: they stay as last set, so both have to be written.
 * The three upper levels share their common values and child list through one template, while an
 * enclosure keeps its own set and can hold further enclosures.
 */
#pragma once
// Results of one calculation run: a tree that mirrors the building (building,
// floors, rooms, enclosures and openings), written by the heat-loss engine and read
// by the results window, the reports and the passports. Plain stored values; the
// only derived value is a room's heat gain.

#include <QList>
#include <QString>

#include <memory>

#include "model/model_interfaces.h"

// The child results of one result, in the order they were added.
class TResultItems {
public:
    // Takes the item unchecked: a nullptr or a node of another kind is counted too and shows up
    // only when At returns nullptr for it. Adding the same pointer twice makes two entries that
    // share one object.
    void Add(std::shared_ptr<IРезультаты> aItem) { m_items.append(std::move(aItem)); }
    int Count() const { return static_cast<int>(m_items.size()); }
    template <class T> std::shared_ptr<T> At(int aIndex) const
    {
        // The list knows its items only as IРезультаты, so the wanted interface is looked up at
        // run time, and a mismatch gives nullptr instead of an exception. The index must lie
        // between 0 and Count() − 1; with three items, 3 is already out of range.
        return std::dynamic_pointer_cast<T>(m_items.at(aIndex));
    }

private:
    // Ownership is shared, so a node a reader still holds outlives its parent. The result classes
    // below keep no pointer to their parent; adding one as a shared_ptr would make a cycle that
    // never gets freed.
    QList<std::shared_ptr<IРезультаты>> m_items;
};

// The stored values shared by room, floor and building results.
struct TОбщиеПоля {
    // The numbers start at 0, so a node that was never filled reads the same as one whose result
    // is zero.
    double FAddLoss = 0; // ДопПотери
    double FCalcLoss = 0; // РасчПотери
    QString FNumber; // Номер
    // The two gains are kept apart and unrounded. A room adds them on each request; a floor and a
    // building return a stored total and do not look at them.
    double FTeploPostupSPola = 0;
    double FTeploPostupZadan = 0;
    // Does not enter the gains: with gains of 100 and 50 and 30 here, a room still reports 150.
    double FTeploPoteriZadan = 0;
    int FNagruzkaCO = 0; // НагрузкаСО
    double FInfiltration = 0; // Инфильтрация
    // The infiltration heat is kept beside it in FInfiltration. Neither setter touches the other
    // value, so a reader who wants both has to add them.
    double FHeatLoss = 0; // ПотериБезИнфильтрации
    QString FRemarks; // Коментарии
    double FAddCalcLoss = 0; // ДопРасчПотери
};

// The common operations over TОбщиеПоля, for the three result kinds that have them.
template <class Interface> class TОбщиеРезультаты : public Interface {
public:
    // Accepts any kind of result, though Items hands out only the kind its class names. A room
    // added straight to a building is counted, but Items gives nullptr at its index.
    void AddItem(std::shared_ptr<IРезультаты> aItem) override { FItems.Add(std::move(aItem)); }
    double GetДопПотери() override { return f.FAddLoss; }
    double GetРасчПотери() override { return f.FCalcLoss; }
    QString GetНомер() override { return f.FNumber; }
    double GetТеплопоступленияПол() override { return f.FTeploPostupSPola; }
    double GetТеплопоступленияЗаданные() override { return f.FTeploPostupZadan; }
    double GetТеплопотериЗаданные() override { return f.FTeploPoteriZadan; }
    int GetНагрузкаСО() override { return f.FNagruzkaCO; }
    double GetИнфильтрация() override { return f.FInfiltration; }
    double GetПотериБезИнфильтрации() override { return f.FHeatLoss; }
    int Count() override { return FItems.Count(); }
    QString GetКоментарии() override { return f.FRemarks; }
    double GetДопРасчПотери() override { return f.FAddCalcLoss; }
    void SetДопПотери(double aValue) override { f.FAddLoss = aValue; }
    void SetРасчПотери(double aValue) override { f.FCalcLoss = aValue; }
    void SetНомер(const QString& aValue) override { f.FNumber = aValue; }
    void SetТеплопоступленияПол(double aValue) override { f.FTeploPostupSPola = aValue; }
    void SetТеплопоступленияЗаданные(double aValue) override { f.FTeploPostupZadan = aValue; }
    void SetТеплопотериЗаданные(double aValue) override { f.FTeploPoteriZadan = aValue; }
    void SetНагрузкаСО(int aValue) override { f.FNagruzkaCO = aValue; }
    void SetИнфильтрация(double aValue) override { f.FInfiltration = aValue; }
    void SetПотериБезИнфильтрации(double aValue) override { f.FHeatLoss = aValue; }
    void SetКоментарии(const QString& aValue) override { f.FRemarks = aValue; }
    void SetДопРасчПотери(double aValue) override { f.FAddCalcLoss = aValue; }

protected:
    // Protected because the derived classes reach in: a room sums its gains from f, and each Items
    // and NewItem works on FItems. They derive from a fixed instance of the template, so the names
    // need no this->; a derived class template would need it.
    TОбщиеПоля f;
    TResultItems FItems;
};

// One enclosure or opening.
class TFencingRez : public IРезТрансмПотерьОгражд {
public:
    // An enclosure does not derive from TОбщиеРезультаты, so its child list and the methods of the
    // same name are written out here, and a change to that template does not reach them.
    void AddItem(std::shared_ptr<IРезультаты> aItem) override { FItems.Add(std::move(aItem)); }
    QString GetНаименование() override { return FName; }
    double GetRo() override { return FRo; }
    double GetRu() override { return FRu; }
    double GetРасчПлощадь() override { return FCalcArea; }
    QString GetОриентация() override { return FOrientation; }
    double GetПоправка() override { return FCorrection; }
    double GetРазмерА() override { return FSizeA; }
    double GetРазмерБ() override { return FSizeB; }
    double GetРсчётнаяВысота() override { return FCalcHeight; }
    double GetНадбавки() override { return FAllBonuses; }
    double GetИнфильтрация() override { return FInfiltration; }
    double GetНадбавка4м() override { return FBonuses4m; }
    double GetПотериБезИнфильтрации() override { return FHeatLoss; }
    int Count() override { return FItems.Count(); }
    std::shared_ptr<IРезТрансмПотерьОгражд> Items(int aIndex) override
    {
        return FItems.At<IРезТрансмПотерьОгражд>(aIndex);
    }
    double GetКолВоздИнфильт() override { return FgVozdNeplot; }
    void SetНаименование(const QString& aValue) override { FName = aValue; }
    void SetRo(double aValue) override { FRo = aValue; }
    void SetRu(double aValue) override { FRu = aValue; }
    void SetОриентация(const QString& aValue) override { FOrientation = aValue; }
    void SetПоправка(double aValue) override { FCorrection = aValue; }
    void SetРазмерА(double aValue) override { FSizeA = aValue; }
    void SetРазмерБ(double aValue) override { FSizeB = aValue; }
    void SetРсчётнаяВысота(double aValue) override { FCalcHeight = aValue; }
    void SetНадбавки(double aValue) override { FAllBonuses = aValue; }
    void SetИнфильтрация(double aValue) override { FInfiltration = aValue; }
    void SetНадбавка4м(double aValue) override { FBonuses4m = aValue; }
    void SetПотериБезИнфильтрации(double aValue) override { FHeatLoss = aValue; }
    void SetКолВоздИнфильт(double aValue) override { FgVozdNeplot = aValue; }
    void SetРасчПлощадь(double aValue) override { FCalcArea = aValue; }
    // The child is again a TFencingRez, so enclosures can nest to any depth. A reader who needs
    // all of them has to descend into each child, not just go through the room's list.
    std::shared_ptr<IРезТрансмПотерьОгражд> NewItem() override;

private:
    QString FName;
    double FgVozdNeplot = 0;
    // This and FRu stay 0 until set, so a reader that divides by either has to test it first.
    double FRo = 0;
    double FRu = 0;
    // Stored as given, not derived from the sizes: setting FSizeA to 4 and FSizeB to 3 leaves it
    // at 0 until SetРасчПлощадь is called.
    double FCalcArea = 0;
    QString FOrientation;
    // Starts at 0, whereas TRabData starts its coefficient of the same name at 1. A node whose
    // correction was not set therefore reads 0, not the neutral factor.
    double FCorrection = 0;
    double FSizeA = 0;
    double FSizeB = 0;
    double FCalcHeight = 0;
    double FAllBonuses = 0;
    // Heat in W, as TFencingCalc::CalcQInfiltr stores it.
    double FInfiltration = 0;
    double FBonuses4m = 0;
    double FHeatLoss = 0;
    TResultItems FItems;
};

// One room.
class TRoomRez : public TОбщиеРезультаты<IОбшиеРезультатыПом> {
public:
    // The floor gains plus the given gains, rounded half to even; a value beyond
    // the integer range raises EZorvanException.
    int GetТеплопоступления() override;
    std::shared_ptr<IРезТрансмПотерьОгражд> Items(int aIndex) override
    {
        return FItems.At<IРезТрансмПотерьОгражд>(aIndex);
    }
    QString GetНаименование() override { return FName; }
    double GetТемператураВнутр() override { return FTint; }
    QString GetНазваниеТипа() override { return FTypeName; }
    double GetСуммаПлощадей() override { return FSummF; }
    QString GetКоментарииРасчёта() override { return FRemarkCalc; }
    int GetКоличествоСтрокКоментарииРасчёта() override { return FRemarkCalcCount; }
    double GetПотериНаВентиляцию() override { return FPoteriNeKomVozdMeh; }
    double GetКолВентилирВоздуха() override { return FObNeKomVozd; }
    double GetПотериНаПодогрВентВоздПлощПола() override { return FPoteriVentSanNormPol; }
    double GetКолИнфильтрВоздуха() override { return FSummaGVozdNeplot; }
    double GetПлощадьПола() override { return FSFloor; }
    void SetНаименование(const QString& aValue) override { FName = aValue; }
    void SetТемператураВнутр(double aValue) override { FTint = aValue; }
    void SetНазваниеТипа(const QString& aValue) override { FTypeName = aValue; }
    void SetСуммаПлощадей(double aValue) override { FSummF = aValue; }
    void SetКоментарииРасчёта(const QString& aValue) override { FRemarkCalc = aValue; }
    void SetКоличествоСтрокКоментарииРасчёта(int aValue) override { FRemarkCalcCount = aValue; }
    void SetПотериНаВентиляцию(double aValue) override { FPoteriNeKomVozdMeh = aValue; }
    void SetКолВентилирВоздуха(double aValue) override { FObNeKomVozd = aValue; }
    void SetПотериНаПодогрВентВоздПлощПола(double aValue) override { FPoteriVentSanNormPol = aValue; }
    void SetКолИнфильтрВоздуха(double aValue) override { FSummaGVozdNeplot = aValue; }
    void SetПлощадьПола(double aValue) override { FSFloor = aValue; }
    std::shared_ptr<IРезТрансмПотерьОгражд> NewItem() override;

private:
    QString FName;
    double FTint = 0;
    QString FTypeName;
    double FSummF = 0;
    QString FRemarkCalc;
    // A number of its own, not counted from FRemarkCalc. Whoever changes the text has to set both:
    // after a text of three lines is stored, the count still reads 0 until its setter is called.
    int FRemarkCalcCount = 0;
    double FPoteriNeKomVozdMeh = 0;
    double FObNeKomVozd = 0;
    double FPoteriVentSanNormPol = 0;
    // The room's own figure; adding enclosures or changing their air amounts does not update it.
    double FSummaGVozdNeplot = 0;
    double FSFloor = 0;
};

// One floor.
class TFloorRez : public TОбщиеРезультаты<IОбшиеРезультатыЭтаж> {
public:
    int GetТеплопоступления() override { return FHeatSupplies; }
    // Unlike a room, a floor does not add the two gains in f, so this has to be called again when
    // they change. The way the total is formed matters: two rooms with gains of 10.5 report 10
    // each, 20 together, while rounding their unrounded sum gives 21.
    void SetТеплопоступления(int aValue) { FHeatSupplies = aValue; }
    double GetСуммаПлощадейОграждений() override { return FSummWallSpace; }
    double GetСуммаПлощадейПола() override { return FSummFloorSpace; }
    double GetОтметка() override { return FBottom; }
    std::shared_ptr<IОбшиеРезультатыПом> Items(int aIndex) override { return FItems.At<IОбшиеРезультатыПом>(aIndex); }
    QString GetКоментарииРасчёта() override { return FRemarkCalc; }
    int GetКоличествоСтрокКоментарииРасчёта() override { return FRemarkCalcCount; }
    std::shared_ptr<IОбшиеРезультатыПом> NewItem() override;
    void SetСуммаПлощадейОграждений(double aValue) override { FSummWallSpace = aValue; }
    void SetСуммаПлощадейПола(double aValue) override { FSummFloorSpace = aValue; }
    void SetОтметка(double aValue) override { FBottom = aValue; }
    void SetКоментарииРасчёта(const QString& aValue) override { FRemarkCalc = aValue; }
    void SetКоличествоСтрокКоментарииРасчёта(int aValue) override { FRemarkCalcCount = aValue; }

private:
    double FSummWallSpace = 0;
    double FSummFloorSpace = 0;
    double FBottom = 0;
    QString FRemarkCalc;
    int FRemarkCalcCount = 0;
    int FHeatSupplies = 0;
};

// The whole building.
class TZorvanRez : public TОбщиеРезультаты<IОбшиеРезультатыЗдание> {
public:
    int GetТеплопоступления() override { return FHeatSupplies; }
    // Independent of the floors' totals: a floor changed later leaves the building's figure as it
    // was until this is called again.
    void SetТеплопоступления(int aValue) { FHeatSupplies = aValue; }
    std::shared_ptr<IОбшиеРезультатыЭтаж> Items(int aIndex) override { return FItems.At<IОбшиеРезультатыЭтаж>(aIndex); }
    QString GetОкругление() override { return FMytruncStr; }
    double GetПлощадьПола() override { return FFloorSpace; }
    QString GetФайлПроекта() override { return FFileProject; }
    std::shared_ptr<IОбшиеРезультатыЭтаж> NewItem() override;
    std::shared_ptr<IКлиматология> GetКлиматология() override { return FКлиматология; }
    QString GetFolderPoject() override { return FFolderPoject; }
    QString GetАдресЗастройки() override { return FАдресЗастройки; }
    std::shared_ptr<IZorvanShowMessage> GetZorvanShowMessage() override { return FZorvanShowMessage; }
    TKlTempProdolOtopPerIndex GetТемператураОтопительПериодаIndx() override { return FTempProdolOtopPerIndex; }
    TKlObespechIndex GetОбеспеченностьIndx() override { return FObespechIndex; }
    void SetОкругление(const QString& aValue) override { FMytruncStr = aValue; }
    void SetПлощадьПола(double aValue) override { FFloorSpace = aValue; }
    void SetКлиматология(std::shared_ptr<IКлиматология> aValue) override { FКлиматология = std::move(aValue); }
    void SetФайлПроекта(const QString& aValue) override { FFileProject = aValue; }
    void SetFolderPoject(const QString& aValue) override { FFolderPoject = aValue; }
    void SetАдресЗастройки(const QString& aValue) override { FАдресЗастройки = aValue; }
    void SetZorvanShowMessage(std::shared_ptr<IZorvanShowMessage> aValue) override
    {
        FZorvanShowMessage = std::move(aValue);
    }
    void SetТемператураОтопительПериодаIndx(TKlTempProdolOtopPerIndex aValue) override
    {
        FTempProdolOtopPerIndex = aValue;
    }
    void SetОбеспеченностьIndx(TKlObespechIndex aValue) override { FObespechIndex = aValue; }

private:
    // Only carried along as text: no getter here applies it to the figures, so changing it leaves
    // the stored values as they are.
    QString FMytruncStr;
    double FFloorSpace = 0;
    QString FFileProject;
    // nullptr until set, so a reader has to test it. The object is shared, not copied: it lives at
    // least as long as these results hold it, and a change made to it through another holder shows
    // here too.
    std::shared_ptr<IКлиматология> FКлиматология;
    int FHeatSupplies = 0;
    QString FFolderPoject;
    QString FАдресЗастройки;
    std::shared_ptr<IZorvanShowMessage> FZorvanShowMessage;
    // Both indices start at a fixed enumerator, so a building where they were not set reads like
    // one for which these values were chosen.
    TKlTempProdolOtopPerIndex FTempProdolOtopPerIndex = TKlTempProdolOtopPerIndex::klt0;
    TKlObespechIndex FObespechIndex = TKlObespechIndex::klОбесп092;
};
