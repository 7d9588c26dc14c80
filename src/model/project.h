#pragma once
// The project object: the root of the building model. One open project is one
// TZorvan_Obj; it owns the building tree, the construction catalogue, the sections,
// the climate record and (once made) the SNiP passport object.

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "climate/climate_record.h"
#include "model/building_tree.h"
#include "model/lifetime.h"
#include "model/model_interfaces.h"

class TAllOgragKonstr;
class TOgragKonstr;
class TСекцияЗдания;
class TСекцияЗданияЛист;
class TfrmProgressRaschForm;

// Base of every model and calculation object: the sinks, options and view node it
// reports through, and its node in the building tree.
class TZorvanint {
public:
    TZorvanint() = default;
    virtual ~TZorvanint() = default;
    TZorvanint(const TZorvanint&) = delete;
    TZorvanint& operator=(const TZorvanint&) = delete;

    std::shared_ptr<IZorvanAddToProtocol> ZorvanProtocolStrategy;
    std::shared_ptr<IZorvanShowMessage> ZorvanShowMessage;
    std::shared_ptr<IПроект> ZorvanOd;
    std::shared_ptr<IZorvanSettings> ZorvanSettings;
    std::shared_ptr<INode> Node;
    TElement* Element = nullptr; // this element's node; not owned

    void AddToProtocol(const QString& Value);
    void ShowMessage(const QString& aStr, TZorvanint* aObj, bool aVisible);

    // Called by this element's node after one of its child nodes was removed.
    virtual void ChildNodeRemoved() { }
    // The sinks and options a child added below this element takes: this element's own,
    // except for a project that is being filled for another (TZorvan::СтроитьДля).
    virtual const TZorvanint& SinksForChildren() const { return *this; }

    const TModelLife& Life() const { return m_life; }

private:
    TModelLife m_life;
};

// Base of the building elements (floor, room, enclosure).
class TZorvanElement : public TZorvanint { };

class TZorvan;

// The SNiP passport object the project keeps once that passport has been made;
// the passport subsystem derives its object from this.
class TZorvan_Enrgo_PaspBase {
public:
    virtual ~TZorvan_Enrgo_PaspBase() = default;
    // The passport moved to another project object (a file read into a fresh project
    // and then taken over).
    virtual void SetProject(TZorvan*) { }
};

// Rounding applied to results before they are shown as heating-system loads.
using TMyTrunc = int (*)(double);

class TZorvan : public TZorvanint, public IEtajList {
public:
    TZorvan(std::shared_ptr<IZorvanAddToProtocol> aProtocol, std::shared_ptr<IZorvanSettings> aSettings);
    ~TZorvan() override;

    // ---- Building attributes ----
    double ВысотаЗданияСтроительная() const { return m_высотаЗданияСтроительная; }
    void SetВысотаЗданияСтроительная(double aValue);
    double ВысотаДоВытяжнойШахтыМаксимальная = 0;
    double ОтметкаПола1этажа = 0;
    int ТолщинаПерекрытия = 0; // mm
    double S_1m_pola = 0;
    // Terrain type for infiltration: 1 = A, 2 = B, 3 = C, 0 = not chosen.
    int TipMestnBtn() const { return m_tipMestnBtn; }
    void SetTipMestnBtn(int aValue);
    bool ТиповойПроект = false;
    int НормыСтраны = 0;
    QString АдресЗастройки;
    QString Author;
    QDateTime CreateTime;
    QDateTime EditingTime;
    QString FilePoject;
    QString FolderPoject;
    TKlObespechIndex ОбеспеченностьIndx = TKlObespechIndex::klОбесп092;
    TKlTempProdolOtopPerIndex ТемператураОтопительПериодаIndx = TKlTempProdolOtopPerIndex::klt0;

    // ---- Owned parts ----
    TZorvanTreeElement* Floors() const { return m_floors.get(); }
    TAllOgragKonstr* AllOgragKonstr() const { return m_allOgragKonstr.get(); }
    TСекцияЗданияЛист* СекцияЗданияЛист() const { return m_секции.get(); }
    TFullKlimData* FullKlimData() const { return m_fullKlimData.get(); }
    std::unique_ptr<TZorvan_Enrgo_PaspBase> Zorvan_Enrgo_Pasp;

    std::shared_ptr<IДанЭнергоПаспорта> ДанныеЭнергоПаспорта;

    // ---- Computed values ----
    double SredTZdan();
    int KolPomZdan() const;
    double KVlianVstrPot();
    void SetKVlianVstrPot(double aValue) { m_kVlianVstrPot = aValue; }
    double Vst_Z() const;
    // A new list of the distinct constructions of every enclosure and opening, in
    // order of first use; the project keeps the newest. Empty without floors.
    std::shared_ptr<IВсеКонструкции> Конструкции();
    // The same list from the constructions in use as a walk met them first (nulls and
    // repeats are skipped).
    std::shared_ptr<IВсеКонструкции> Конструкции(const std::vector<TOgragKonstr*>& aВИспользовании);

    // ---- Calculation preparation ----
    TMyTrunc Округлять = nullptr;
    QString FОкрулятьСтрока;

    // ---- Window state kept with the project ----
    QString FActiveControlName;
    int FActivePageIndex = 0;
    int FAllTreeViewSelectIndex = 0;
    TfrmProgressRaschForm* FRaschProgressFrm = nullptr; // not owned

    // ---- Operations ----
    void Clear();
    TEtaj* ДобавитьЭтаж();
    // The project's adapter, made once and kept for the project's lifetime.
    std::shared_ptr<IПроект> GetInterface();
    std::shared_ptr<IКлиматология> GetСlimatology();
    void BeforeTheCalculationZorvan();
    // Puts the building's heights right before a calculation: a building height above
    // the shaft's is swapped with it, and the highest section and the shaft get one
    // height. True when something was changed.
    bool ПроверитьВысоты();
    // Gives every floor without a height the distance to the floor above (the building's
    // height for the top floor) less the slab.
    void ПосчитатьВысотуЭтажа();
    // Whether ПроверитьВысоты and ПосчитатьВысотуЭтажа would change the project, told
    // without changing it (the calculation keeps an undo step only when they do).
    bool ВысотыТребуютПравки() const;
    bool ВысотыЭтажейТребуютРасчёта() const;
    // Asks for the terrain type when none is chosen yet; call it on the main thread
    // before any calculation, so a worker thread never has to ask the user.
    void УточнитьТипМестности();
    // Working areas of the constructions in use, in all and by part of the building.
    // When aВИспользовании is given it receives the constructions of the enclosures and
    // openings in order of first use, each once, as Конструкции() meets them.
    void РасчётРабочихПлощадейКонструкции(std::vector<TOgragKonstr*>* aВИспользовании = nullptr);
    // Summary totals of the constructions (full and net areas, areas by orientation,
    // the rooms they are used in, area / Ro), constructions of one Ro and comment merged.
    void GetSogrPomEtaj();
    // The temperatures of the spaces behind the envelope's attic floors and behind its
    // floors over basements and technical undergrounds, as the enclosures give them,
    // area-weighted over all such slabs: a temperature typed counts as it is, a typed n
    // (0 counting as 1) as the space at t = aTв − n·(aTв − aTот), the temperature the
    // passport's n of that slab stands for. nullopt where the envelope has no such slab.
    struct TТемпературыЗаПерекрытиями {
        std::optional<double> чердак;
        std::optional<double> подполье;
    };
    TТемпературыЗаПерекрытиями ТемпературыЗаПерекрытиями(double aTв, double aTот) const;

    // The floors of the project, in order.
    std::vector<TEtaj*> Этажи() const;

    // IEtajList: the project answers for its floors without owning itself.
    int GetCount() override;
    std::shared_ptr<IЭтаж> GetEtaj(int aIndex) override;
    std::shared_ptr<IEtajList> EtajList();

    // Takes over the building of aSource, replacing this project's own: the floors with
    // everything below them, the construction catalogue, the sections, the climate
    // values, the passport record and the building attributes. The moved elements report
    // through this project's sinks and options; this project keeps its sinks, options,
    // adapters, window state, file name and folder. aSource is left with this project's
    // former catalogue and sections and no floors.
    void ПринятьСодержимое(TZorvan& aSource);
    // Prepares an empty project that is about to be filled (by a reader) and then handed
    // over to aReceiver with ПринятьСодержимое: the elements added from now on are made as
    // aReceiver's (its root node, sinks and options), so the handover does not have to
    // walk the whole building to re-address them. This project itself keeps its own
    // sinks: nothing done to it while it is filled reaches aReceiver's protocol.
    void СтроитьДля(const TZorvan& aReceiver);
    const TZorvanint& SinksForChildren() const override;

private:
    void resetWindCoefficient() { m_kVlianVstrPot = 0; }
    void askTerrainType();
    // What ПроверитьВысоты puts right, worked out without changing anything.
    struct TПравкаВысот {
        bool обмен = false; // the building's height and the shaft's swap
        TСекцияЗдания* секция = nullptr; // this section gets высотаСекции
        double высотаСекции = 0;
        std::optional<double> шахта; // the shaft's new height
        bool Есть() const { return обмен || секция || шахта; }
    };
    TПравкаВысот ПравкаВысот() const;
    // The height ПосчитатьВысотуЭтажа gives floor aIndex of aFloors; nothing for a floor
    // that has one or lies above the building's height.
    std::optional<double> ВысотаЭтажаКРасчёту(size_t aIndex, const std::vector<TEtaj*>& aFloors) const;

    double m_высотаЗданияСтроительная = 0;
    int m_tipMestnBtn = 0;
    double m_kVlianVstrPot = 0;

    std::unique_ptr<TСекцияЗданияЛист> m_секции;
    std::unique_ptr<TAllOgragKonstr> m_allOgragKonstr;
    std::unique_ptr<TFullKlimData> m_fullKlimData;
    std::unique_ptr<TZorvanTreeElement> m_floors;

    // Set by СтроитьДля: the receiver, and its sinks and options as the elements take them.
    const TZorvan* m_receiver = nullptr;
    std::unique_ptr<TZorvanint> m_receiverSinks;

    std::shared_ptr<IПроект> m_projectIntf;
    std::shared_ptr<IКлиматология> m_climateIntf;
    std::shared_ptr<IВсеКонструкции> m_конструкции;
};

class TZorvan_Obj : public TZorvan {
public:
    using TZorvan::TZorvan;

    // The whole project as one uncompressed XML text, and back (undo snapshots), through
    // the codec the storage installs. A text that cannot be read raises and leaves the
    // project as it was; the file name and folder stay as they are.
    QString SaveAsString();
    void RestoreFromString(const QString& aData);
};

// Writes and reads a whole project as XML text; the storage installs it.
class IProjectTextCodec {
public:
    virtual ~IProjectTextCodec() = default;
    virtual QString SaveAsString(TZorvan_Obj& aProject) = 0;
    // Reads aData into a fresh project that the caller hands over only on success;
    // raises EZorvanException when the text is no project.
    virtual void RestoreFromString(TZorvan_Obj& aProject, const QString& aData) = 0;
};
void SetProjectTextCodec(std::shared_ptr<IProjectTextCodec> aCodec);

// The process-wide project that the main window creates at start-up and keeps
// for the whole run; nullptr before and after.
TZorvan_Obj* ТекущийПроект();
void SetТекущийПроект(TZorvan_Obj* aProject);
