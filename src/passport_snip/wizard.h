#pragma once
// The passport wizard without its window: the two input grids, the calendar that
// chooses the norm edition, the solar radiation of the settlement, and the last step
// that runs the calculation and hands the wizard data to the project's passport.
// The window (ui/) shows these values and forwards the user's edits here.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/constructions.h"
#include "model/lifetime.h"
#include "passport_snip/energo_pasp.h"

class TPomeshenie;

// One settlement of the solar radiation base: the radiation of the heating period on
// a horizontal surface and on vertical ones by orientation.
struct TSnipSunRecord {
    QString Name;
    double GorPol = 0;
    double C = 0;
    double CVCZ = 0;
    double VZ = 0;
    double UVUZ = 0;
    double U = 0;
};

// The solar radiation base as the wizard needs it. Implementations raise
// EZorvanException with a Russian message when they cannot read or write.
class ISnipSolarBase {
public:
    virtual ~ISnipSolarBase() = default;
    virtual int Count() const = 0;
    virtual TSnipSunRecord Record(int aIndex) const = 0;
    // Appends a settlement and writes the base to the user's base folder at once;
    // returns its index.
    virtual int Append(const TSnipSunRecord& aRecord) = 0;
    // Writes the whole base to the user's base folder ("Сохранить как").
    virtual void SaveToUserBase() = 0;
    // Editing by the same rules as the other passport's wizard edits the table; nothing
    // is written before SaveToUserBase. A new empty record at the end (its index); one
    // value of a record (aField 0 the name, then GorPol, C, CVCZ, VZ, UVUZ, U; a number
    // typed as text takes "," or ".", an empty text empties the value), raising
    // zorvan::Exception with the Russian reason for a value that does not fit; a record
    // deleted after asking (false when declined).
    virtual int AppendEmpty() = 0;
    virtual void SetValue(int aIndex, int aField, const QString& aText) = 0;
    virtual bool Delete(int aIndex) = 0;
    virtual bool HasChanges() const = 0;
};

// The program points the wizard at its solar base (the one of the other passport's
// wizard). Until then opening the wizard raises EZorvanException.
using TSnipSolarBaseFactory = std::function<std::shared_ptr<ISnipSolarBase>()>;
void SetSnipSolarBaseFactory(TSnipSolarBaseFactory aFactory);

// The calculator the wizard starts: the first of the known desktop calculators found on
// PATH, empty when there is none.
QString FindCalculatorProgram();

class TEnergoVibFormLogic {
public:
    static constexpr int kSteps = 5;
    static constexpr int kPages = 4;
    static inline const QString kTitle = QStringLiteral("Мастер по созданию энергопаспорта");

    // The passport is the passport window's own working copy. aProjectChanging runs
    // before the last step changes the project (the undo snapshot and the modified flag).
    TEnergoVibFormLogic(TZorvan_Enrgo_Pasp* aPasp, std::function<void(const QString&)> aProjectChanging);

    // ---- Grids ----
    TEnergoPasGridTable& DopVvodGrid() { return m_grid1; }
    TEnergoPasGridTable& DopVvodGrid2() { return m_grid2; }
    int DopVvodRowCount() const { return m_rowCount1; }
    static QString RowHint1(int aRow);
    static QString RowHint2(int aRow);
    // The choices of a value cell; empty for a free number or text.
    static QStringList Choices1(int aRow);
    static QStringList Choices2(int aRow);
    // The rows of the second grid with the building's kind and its number of flats.
    static constexpr int kDwellingRow = 7;
    static constexpr int kFlatsRow = 8;
    // The kind and flats the passport would take now: the user's statement in the grid,
    // else the proposal from the project, with the rule that decided.
    TЖильё ProposedDwelling() const;

    // ---- Climate of the site (the first page) ----
    // The outdoor design temperature and the heating period's length and mean
    // temperature. When the wizard opens they come from the passport's stored wizard
    // data, or, never set there, from the project's climate record for the building's
    // kind (SnipClimate); a new purpose brings its own heating period unless the user
    // typed other values.
    enum TClimateField { cfTempB, cfOtopper, cfTempOtpPer, kClimateFields };
    static QString ClimateTitle(int aField);
    QString ClimateText(int aField) const;
    // A value typed by the user: a number ("," or ".") is kept and shown with ",";
    // anything else stays as typed and stops the last step.
    void SetClimateText(int aField, const QString& aText);
    // Empty when the project has climate values for the building's kind; else what is
    // missing and what to do.
    QString ClimateNote() const;

    // ---- Constructions and their kinds (the page of the extended data) ----
    // Each construction of the catalogue that the building uses, with the kind the
    // passport gives it (envelope_kinds.h): column 0 the name, 1 the remark, 2 the kind;
    // row 0 holds the captions. Cells are HTML (the texts escaped).
    TEnergoPasGridTable& KindGrid() { return m_kindGrid; }
    static const QStringList& KindChoices() { return SnipEnvelopeKinds(); }
    // The user's kind for the construction of a grid row (from 1). The last step writes
    // it as the construction's remark, so the remark names it from then on.
    void SetKind(int aRow, const QString& aKind);

    // ---- Glazing for the solar gains (the page of the solar radiation) ----
    // The windows, glazed walls and skylights of the building (by the kind each has on
    // the page of the extended data): column 0 the name, 1 τ (shading of the opening by
    // its frame), 2 k (relative penetration of solar radiation); row 0 the captions.
    // Proposed: the construction's own values, else those of the project's SP 50
    // passport record, else what the SP 50 wizard proposes for the same windows. The last
    // step writes them into the constructions, in the same undo step as the calculation.
    TEnergoPasGridTable& GlazingGrid() { return m_glazingGrid; }
    // A value typed into the glazing grid (aCol 1 τ, 2 k; aRow from 1).
    void SetGlazing(int aCol, int aRow, const QString& aText);
    static constexpr double kProposedTau = 0.59;
    static constexpr double kProposedK = 0.5;

    // ---- What the last step needs ----
    // An input without which the class cannot be determined: the page that holds it, the
    // grid of that page (1 the first grid, 2 the second, 3 the glazing) and its row.
    struct TMissing {
        int page = -1;
        int grid = 0;
        int row = 0;
        QString text;
    };
    // The first input missing for the class; page -1 when nothing is missing.
    TMissing MissingInput() const;
    // Where the last refused step took the user (page -1 for nowhere).
    const TMissing& Focus() const { return m_focus; }

    // ---- Proposals from the project ----
    // The heated volume and areas the SP 50 wizard proposes for the same project.
    double ProposedVolume() const;
    double ProposedFloorArea() const;
    // The purpose the rooms suggest: residential when the living rooms outweigh the
    // public ones, public in the opposite case, empty when neither is there.
    QString ProposedPurpose() const;
    // The design indoor temperature for the purpose: the living rooms' for a
    // residential building, else the area-weighted mean of the heated rooms; 0 without
    // such rooms.
    double ProposedTint(const QString& aNaznach) const;

    // ---- Rooms left out of the calculation (the first page) ----
    // The floors of the project with their rooms; a ticked room is left out of the
    // passport's sums. The ticks start as the rooms are marked in the project; the last
    // step marks the rooms as ticked, in the same undo step as the calculation.
    struct TExcludeRoom {
        QString caption;
        TPomeshenie* room = nullptr; // checked against the project before use
        bool excluded = false;
    };
    struct TExcludeFloor {
        QString caption;
        std::vector<TExcludeRoom> rooms;
    };
    const std::vector<TExcludeFloor>& ExcludeTree() const { return m_exclude; }
    // A room's tick (aRoom from 0), or every room of a floor with aRoom = -1.
    void SetExcluded(int aFloor, int aRoom, bool aExcluded);
    // "Отметить" and "Снять метки": every room.
    void SelectAll(bool aValue);

    // ---- The steps' list ----
    enum class TStepMode { Active, Inactive, Done };
    static QString StepCaption(int aStep);
    static QString StepDescription(int aStep, TStepMode aMode);
    static QString StepHint(int aStep);

    // ---- Preparing and showing ----
    // Binds the passport, writes the titles and opens the solar base (raises
    // EZorvanException when there is none).
    bool Execute();
    // The values of the wizard data into the grids, then the consistency check with its
    // questions and the defaults.
    void FormShow();
    QString Caption() const;

    // ---- Steps ----
    // Shows a step: the page index (0..3), or -1 after the last step has run. The
    // last step may raise a conversion error (a row that must be a number is not);
    // the wizard then stays on its values.
    int StepClick(int aStepIndex);
    bool Step3Shown() const { return m_step3Shown; }

    // ---- Edits ----
    void SetCalendar(const QDate& aDate);
    QDate Calendar() const { return m_calendar; }
    void SetCell1(int aRow, const QString& aText);
    void SetCell2(int aRow, const QString& aText);
    // "Задать вручную na": the answer of the input box, nothing when it was cancelled.
    void SetNa(const std::optional<QString>& aAnswer);
    bool Modify = false;

    // ---- Solar radiation ----
    ISnipSolarBase* SolarBase() const { return m_solar.get(); }
    int TickedRow() const { return m_ticked; }
    // A click on the tick box of a record: only that record stays ticked; unticking it
    // empties the settlement of the wizard data.
    void TickSolar(int aIndex, bool aTicked);
    void FindNamesolnrad();
    // The warning that the ticked settlement lacks solar values, when it does.
    void warnMissingSolar();
    void SaveAsMast();
    // "Сохранить": the edits of the solar base into the user's base folder; false when
    // there was nothing to write.
    bool SavePasp();
    // Editing the base (ISnipSolarBase): a new record (its index), a value typed into a
    // record (aField as ISnipSolarBase::SetValue; raises as it does), a record deleted
    // after asking. The ticked record's edits reach the wizard data at once; deleting
    // it empties the settlement of the wizard data. The last step writes an edited base.
    int AppendSolar();
    void SetSolarValue(int aIndex, int aField, const QString& aText);
    bool DeleteSolar(int aIndex);

    // The norm edition of a calendar year: up to 2010 gives 1, to 2015 2, to 2019 3, then 4.
    static int YearClass(int aYear);

    // ---- Closing ----
    // True when the wizard may close (asks when there are unsaved edits).
    bool FormCloseQuery();
    bool Finished() const { return m_finished; }

private:
    TMasterEn& master() const { return *m_pasp->MasterEn(); }
    void LoadTitleGrid();
    void LoadFromMaster();
    void LoadInAllTable();
    void LoadInMaster();
    void HaveVent(bool aVent);
    void Finish();
    void loadGlazing();
    bool applyGlazing(bool aChanging);
    double GetLv() const;
    // The residents the project's SP 50 record counts for a residential building; 0
    // without one.
    int Residents() const;
    void proposeSpaceTemperatures();
    void proposeDwelling();
    std::optional<TSnipClimate> projectClimate(const QString& aNaznach) const;
    void takeClimate(const TSnipClimate& aClimate);
    void loadClimateInMaster();
    void loadKinds();
    void loadTree();
    bool applyKinds(bool aChanging);
    bool applyExclusions(bool aChanging);

    TZorvan_Enrgo_Pasp* m_pasp;
    std::function<void(const QString&)> m_projectChanging;
    TEnergoPasGridTable m_grid1 {2, 12};
    TEnergoPasGridTable m_grid2 {2, 9};
    bool m_dwellingStated = false; // the kind typed by the user, not proposed
    bool m_flatsStated = false;
    int m_rowCount1 = 11;
    QString m_climate[kClimateFields];
    struct TKindRow {
        TModelRef<TOgragKonstr> konstr;
        QString found; // the kind the passport gives it now
        QString chosen; // the user's, empty for none
        QString tau; // τ and k as typed or proposed
        QString k;
        bool glazing() const;
    };
    std::vector<TKindRow> m_kindRows;
    std::vector<TExcludeFloor> m_exclude;
    TEnergoPasGridTable m_kindGrid {3, 1};
    TEnergoPasGridTable m_glazingGrid {3, 1};
    std::vector<int> m_glazingRows; // the kind row of each glazing row
    TMissing m_focus;
    QDate m_calendar;
    bool m_step3Shown = false;
    // The climate page's settlement lookup has run (on the page or before the last step).
    bool m_climateShown = false;
    bool m_finished = false;
    std::shared_ptr<ISnipSolarBase> m_solar;
    int m_ticked = -1;
};
