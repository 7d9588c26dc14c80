#pragma once
// The energy passport of one building by SNiP 23-02-2003: its texts, design conditions,
// the indicators as normative / calculated / actual triples, the wizard data, and the
// calculation that fills them from the project's construction catalogue. Widget-free:
// the window's grids come in through IEnergoPasGrids, questions and notices go through
// the platform's user interaction, and the protocol is a list of HTML lines.
//
// Degenerate inputs (zero volume, area, degree-days, equal temperatures) give 0 with a
// red protocol line, never an infinity or NaN.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "model/project.h"
#include "passport_snip/envelope_kinds.h"
#include "passport_sp50/dwelling.h"

class TOgragKonstr;
class TZorvan_Enrgo_Pasp;

// One glazed construction with its areas by orientation, for the solar gains.
class TZorvan_Energo_Okn {
public:
    QString FComent;
    double FTf = 0; // tau
    double FKf = 0; // k
    double FVpr = 0;
    double FC = 0; // north
    double FCVCZ = 0; // north-east + north-west
    double FVZ = 0; // east + west
    double FUVUZ = 0; // south-east + south-west
    double FU = 0; // south
};

// One zone of a floor on the ground. Nothing in this system makes zones yet.
class TZorvan_Energo_Pasp_PromPodsch {
public:
    double RazmerA = 0;
    double RazmerB = 0;
    double PromZnach = 0;
    double R0 = 0;
    bool check = false;
};

// What the passport wizard collects and the calculation reads.
class TMasterEn {
public:
    TMasterEn() = default;
    TMasterEn(const TMasterEn&) = delete;
    TMasterEn& operator=(const TMasterEn&) = delete;

    int FRowCount = 0;
    // Window records, each under its name; owned.
    std::vector<std::pair<QString, std::unique_ptr<TZorvan_Energo_Okn>>> Zorvan_Energo_Okn_List;
    QString FVent;
    double FNv = 0;
    double Flv = 0;
    int FCount = 0; // number of window records Assign copies
    QString FKofEfAvtoreg; // heating control system, a numbered wizard text
    QString FTipZdanRash; // extended building type, a numbered wizard text
    double FEnUdBitTeplRas = 0; // q_int
    double FTempB = 0;
    double FOtopper = 0;
    double FtempOtpPer = 0;
    QString FFunkRameshZastr;
    QString FFunkKonstrResh;
    double FTeplKratVozdhoobRas = 0; // n_a typed by the user
    double FTeplKratVozdhoob50Ras = 0;
    double FSredTZdan = 0;
    QString FRasTempTeplCherd;
    QString RasTempTehpodpol;
    QString FFunkNaznach;
    double FKofUchetaNorm = 0; // k
    QString FRasTempTehpodpol;
    QString FKonsrOcobZdan; // "Да" / "Нет"
    QString FNaznach; // purpose with its leading number
    double FDopVvod2PloshEtaj = 0; // heated area of the largest floor
    QString FPathSunBase;
    double FKofSnigTeplpost = 0; // nu
    double FOtopObem = 0; // heated volume
    int FOtnvlVozVpom = 0; // indoor relative humidity, %
    double FPol1 = 0, FPol2 = 0, FPol3 = 0, FPol4 = 0;
    double FPolR1 = 0, FPolR2 = 0, FPolR3 = 0, FPolR4 = 0;
    // Solar radiation of the heating period: vertical surfaces and the horizontal one.
    double FC = 0, FCVCZ = 0, FVZ = 0, FUVUZ = 0, FU = 0, FGorPol = 0;
    QString FKoment;
    double Fh = 0;
    QString FDopPotForOrient; // "Да" / "Нет"
    bool FMans = false;
    QString FNameSunrad;
    int FDataYear = 0;
    QDate FCalendarDataYear;

    // Copies the wizard data of aSourse; the window list gets fresh copies of the
    // first FCount records. Nothing for nullptr.
    void Assign(const TMasterEn* aSourse);
    void ClearWindows() { Zorvan_Energo_Okn_List.clear(); }

    // The XML form: the fields as attributes of SNoda, the window records as its child
    // elements. Reading is tolerant (missing or empty values are zero), appends the
    // records and sets the calendar date to today.
    void SetXml(pugi::xml_node& SNoda);
    void GetXml(const pugi::xml_node& SNoda);
};

// A string grid of the passport window, cells addressed (column, row) from 0.
class IEnergoPasGrid {
public:
    virtual ~IEnergoPasGrid() = default;
    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    virtual QString Cell(int aCol, int aRow) const = 0;
    virtual void SetCell(int aCol, int aRow, const QString& aText) = 0;
};

// The five grids of the passport window: general information, the indicators, the
// coefficients, the statements and the design conditions.
class IEnergoPasGrids {
public:
    virtual ~IEnergoPasGrids() = default;
    virtual IEnergoPasGrid& ObshInf() = 0;
    virtual IEnergoPasGrid& GeomPokaz() = 0;
    virtual IEnergoPasGrid& KofGrid() = 0;
    virtual IEnergoPasGrid& UkazPov() = 0;
    virtual IEnergoPasGrid& RasUsl() = 0;
};

// A grid as a table of texts, widget-free: the window shows it, tests drive it.
class TEnergoPasGridTable : public IEnergoPasGrid {
public:
    TEnergoPasGridTable(int aColCount, int aRowCount);
    int ColCount() const override { return m_cols; }
    int RowCount() const override { return m_rows; }
    QString Cell(int aCol, int aRow) const override;
    void SetCell(int aCol, int aRow, const QString& aText) override;

private:
    int m_cols;
    int m_rows;
    QStringList m_cells;
};

// The five grids in their window sizes.
class TEnergoPasGridSet : public IEnergoPasGrids {
public:
    TEnergoPasGridSet();
    IEnergoPasGrid& ObshInf() override { return m_obshInf; }
    IEnergoPasGrid& GeomPokaz() override { return m_geomPokaz; }
    IEnergoPasGrid& KofGrid() override { return m_kofGrid; }
    IEnergoPasGrid& UkazPov() override { return m_ukazPov; }
    IEnergoPasGrid& RasUsl() override { return m_rasUsl; }

private:
    TEnergoPasGridTable m_obshInf;
    TEnergoPasGridTable m_geomPokaz;
    TEnergoPasGridTable m_kofGrid;
    TEnergoPasGridTable m_ukazPov;
    TEnergoPasGridTable m_rasUsl;
};

// State shared by every passport object of the process: step counters of one
// calculation and the warnings already shown since the wizard last started.
struct TEnergoPaspUnitState {
    bool PolpogruntuOgr = false;
    int OknCount = 0; // window constructions met by the normalized resistances
    int KmtrCount = 0;
    int KminfCount = 0;
    int QsCount = 0;
    bool TeplCherdAsked = false;
    bool TehpodpolAsked = false;
    bool OtopObWarned = false;
    bool NaznachWarned = false;
    bool TipZdanWarned = false;
    bool KminfWarned = false;
};
TEnergoPaspUnitState& EnergoPaspUnitState();
// Clears the once-only warnings; the passport wizard calls it when it starts.
void ResetEnergoPaspWarnings();
// Back to the state of a fresh process (tests).
void ResetEnergoPaspUnitState();

// The building purpose of the wizard: its leading number (-1 without one), and the
// group of the normalized resistances.
int NaznachNumber(const QString& aNaznach);
enum class TNaznachGroup { None, A, B, W, P, H };
TNaznachGroup NaznachGroup(int aNumber);

// The heating period that applies to a building of the purpose (a wizard text with its
// leading number): the days with a daily mean up to 10 °C for preschool and medical
// buildings and boarding homes, up to 8 °C for every other building.
TKlTempProdolOtopPerIndex SnipHeatingPeriod(const QString& aNaznach);
// The site's design values the passport rests on: the outdoor temperature of the
// coldest five-day period of probability 0.92, and the length and mean temperature of
// the heating period.
struct TSnipClimate {
    double tempB = 0;
    double otopper = 0;
    double tempOtpPer = 0;
};
// The values of a climate record for a building of the purpose; nothing when the record
// has no such heating period (no place of construction chosen).
std::optional<TSnipClimate> SnipClimate(const TFullKlimData& aRecord, const QString& aNaznach);

class TZorvan_Enrgo_Pasp : public TZorvan_Enrgo_PaspBase {
public:
    explicit TZorvan_Enrgo_Pasp(TZorvan* aZorvan_Obj);
    ~TZorvan_Enrgo_Pasp() override;
    TZorvan_Enrgo_Pasp(const TZorvan_Enrgo_Pasp&) = delete;
    TZorvan_Enrgo_Pasp& operator=(const TZorvan_Enrgo_Pasp&) = delete;

    TZorvan* Zorvan_Obj = nullptr; // not owned
    void SetProject(TZorvan* aProject) override { Zorvan_Obj = aProject; }
    TMasterEn* MasterEn() const { return FMasterEn.get(); }

    bool FBoolFloor = false;
    int FFierstFloor = 0;
    QString FVent;
    double FNv = 0;
    double Flv = 0;
    QString Shifr;
    QString NameProjekt;
    QString FDate;
    double FTempB = 0; // t_ext
    double FOtopper = 0; // Z_ht
    double FtempOtpPer = 0; // t_ht
    QString FAdrZdan, FRazRabotchik, FAdrRazrabot, FShifrProekta;

    // The window's grids; not owned, nullptr until the window links them.
    IEnergoPasGrids* Grids = nullptr;
    // The passport protocol: HTML lines.
    QStringList Protokol;
    // Constructions of the catalogue with a non-zero full area, rebuilt by GetPoschPlosh.
    std::vector<TOgragKonstr*> EnListOgr;

    QString FRasTempVnutrVozd, FRasTempNarVozd, FRasTempTeplCherd, FRasTempTehpodpol, FProdOtoplPer,
        FSredTempNarVozdOtopPer;
    double FGsop = 0;
    QString FFunkNaznach, FFunkRameshZastr, FFunkTip, FFunkKonstrResh;

#define ZORVAN_PASP_TRIPLE(name)                                                                                       \
    QString F##name##Norm;                                                                                             \
    double F##name##Ras = 0;                                                                                           \
    QString F##name##Fakt;
#define ZORVAN_PASP_KOF(name)                                                                                          \
    double F##name##Norm = 0;                                                                                          \
    QString F##name##Fakt;
#define ZORVAN_PASP_TEXT(name)                                                                                         \
    QString F##name##Norm;                                                                                             \
    QString F##name##Fakt;
#include "passport_snip/energo_pasp_fields.inc"
#undef ZORVAN_PASP_TRIPLE
#undef ZORVAN_PASP_KOF
#undef ZORVAN_PASP_TEXT
    double FKomplRasUdRasNorm2 = 0;
    QString FKomplRasUdRasFakt2;
    double FKomplNormUdRashNorm2 = 0;
    QString FKomplNormUdRashFakt2;
    double FTeplKratVozdhoobRasZad = 0; // the rate typed in the wizard

    QString FUkazRekom, FUkazPaspZapoln, FUkazOrganizac, FUkazAddPhone, FUkazOtvIsp;

    double FSredTZdan = 0; // t_int
    int FKolPomZdan = 0;
    int FDataYear = 0; // norm edition 1..4
    double FPloshPom = 0; // heated area that selects the area tables
    double FGeomSFloorsF = 0;
    double FGeomSFloorsP = 0;

    // ---- Object ----
    // The position of the first floor (the one at level 0,00) in the project's list of
    // floors; -1 when no floor is at that level or there is no project.
    int FindFierstFloor() const;
    double E0des() const
    {
        return 0;
    }
    double Edec() const
    {
        return 0;
    }
    void Assign(const TZorvan_Enrgo_Pasp& aSourse);
    void LoadInZorvan_Energo_paspDataMaster();

    // ---- Grids ----
    // Fields to grids and grids back to fields; nothing while no grids are linked.
    // LoadFromTable raises zorvan::xml::ConversionError on a cell that must hold a
    // number and does not; the fields read before it keep their new values.
    void LoadInTable();
    void LoadFromTable();
    // Fills the grids the way an old passport file shows them (plain, no colours).
    void LoadInTableOld();
    // Reads an old passport file ("*.en") into the passport and fills the grids. The
    // file is untrusted: a damaged or truncated section ends reading, keeps what was
    // read and adds a protocol line. Returns false when reading stopped early.
    bool LoadFormOldFile(const QString& aFileName);
    // The same from bytes, for tests and fuzzing.
    bool LoadFormOldBytes(const QByteArray& aBytes);

    // ---- XML form ----
    // SetXml reads the grids back first; GetXml is strict and shows the values in the grids.
    void SetXml(pugi::xml_node& SNoda);
    void GetXml(const pugi::xml_node& SNoda);

    // ---- Norm tables and coefficients ----
    double GemKofOstZdan();
    void GemPokazKompNorm();
    double Air(const QString& aTypOgr);
    double KofAutoreg();
    double BettaH();
    double DopPotForOrient();
    static double LinInterpol(double x, double y, double Px, double Py, double z);

    // ---- Purpose, class, edition, housekeeping ----
    int GetTypeZdan() const;
    QString GetClassEneref(double aQhdes, double aQhreq);
    void GetYear(int aData);
    int KolEtj() const;
    void GetOkonEtaj();
    // The calculated value in red when it misses its norm: below it for a lower limit
    // (resistances), above it for an upper limit (glazing coefficient, compactness).
    static QString GetCompare(double aNorm, double aRasch, bool aUpperLimit = false);
    static QString GetClearHtml(const QString& aHtml);
    void GetPoschPlosh();
    void ObnulGeomRas();
    void ChangeNulForNil();
    void ChistkaStrinList();
    static QString GetUserPath();
    double GetValPokrPerFeistFloor(const QString&) const
    {
        return 0;
    }

    // ---- Enclosure kinds ----
    // The kind of every construction of the catalogue (envelope_kinds.h): the ones the
    // running calculation found, else found now. Empty without a project.
    TSnipKindMap EnvelopeKinds() const;

    // ---- Normalized resistances ----
    void NormTeplPok();
    double GetTrPrKof12() const;

    // ---- Air values ----
    double TochkaRosi() const;
    static double GetUdVesVozd(double aTemp);
    static double GetNinf(double aNv);
    double GetGinf(int aTypZdan) const;
    double KratnVozd();
    double KratnVozd50() const
    {
        return 0;
    }
    double GetNormObobZdan();
    double GetNormObobZdan10();
    double GetValRu(const QString& aOgr) const;

    // ---- Heat balance ----
    double Kmtr();
    double Paht() const;
    double Kminf();
    double Km();
    double Qh();
    double Qint();
    double Qs();
    double Qhu();
    double qhdes();
    double qhreq();
    // True when the class compares the values per square metre (both known), else per
    // cubic metre.
    bool ClassPerSquareMetre() const;
    void AnalisKlasEnef();
    QString GetUkazClassEn(const QString& aClas) const;
    bool SootvProektZdan(const QString& aKlass);

    // ---- The whole calculation ----
    void RashGeomPok();
    double Gsopa();
    double GemOtoplObem();
    double GemKofOstZdanRas();
    void GemPokazKomp();
    void GemPolPoGruntu();
    double TepPolPoGrunt() const
    {
        return 0;
    }
    double GemPolezPlosh();
    // The flats' area A_h of a residential building: the heated rooms of the flats, or
    // the whole heated area of a one-family house; 0 for other purposes.
    double GemPloshKv();
    // A residential building that is one flat: blocked, or a one-family house by the
    // shared rules (Жильё).
    bool OneFamilyHouse() const;
    // The kind and flats the shared rules propose from the model for this passport's
    // purpose and storeys.
    TЖильё Жильё() const;
    double GemPloshGilPom();
    double GemRasPloshObshZdan();

private:
    // One run of NormTeplPok: its numbered steps and what they share (norm_resistance.cpp).
    class TХодНормТеплПок;

    void addProt(const QString& aLine)
    {
        Protokol << aLine;
    }
    void addRed(const QString& aText);
    // Shows a once-only warning of the calculation and writes its red line.
    void warnOnce(bool& aShown, const QString& aText);
    void setNorm(QString& aField, double aValue);

    std::unique_ptr<TMasterEn> FMasterEn;
    // The kinds found once for the whole calculation (RashGeomPok), while it runs.
    TSnipKindMap m_kinds;
    bool m_kindsHeld = false;
    // n of formula Г.5 of the floor groups (warm attics, cold attics, technical
    // undergrounds, unheated basements), from the model's enclosures.
    double m_nWarmAttic = 1, m_nColdAttic = 1, m_nTechUnderfloor = 1, m_nBasement = 1;
};
