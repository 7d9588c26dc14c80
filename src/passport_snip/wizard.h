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

#include "passport_snip/energo_pasp.h"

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
    void SaveAsMast();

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
    double ProposedVolume() const;
    double ProposedFloorArea() const;
    double GetLv() const;

    TZorvan_Enrgo_Pasp* m_pasp;
    std::function<void(const QString&)> m_projectChanging;
    TEnergoPasGridTable m_grid1 {2, 12};
    TEnergoPasGridTable m_grid2 {2, 7};
    int m_rowCount1 = 11;
    QDate m_calendar;
    bool m_step3Shown = false;
    bool m_finished = false;
    std::shared_ptr<ISnipSolarBase> m_solar;
    int m_ticked = -1;
};
