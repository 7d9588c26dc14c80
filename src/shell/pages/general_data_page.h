#pragma once
// "Общие данные" without its widgets: the climate parameters of the building's
// settlement (a list of links grouped under "Условия для расчёта", "Общие параметры"
// and "Температура", each with its value and, where it has one, its value list), the
// building characteristics with the terrain type, and the grid of building sections.
// Every change goes through the context's projectChanging (an undo step and the
// modified flag). Filling the page repairs what a calculation cannot use (no terrain
// type, no heat flow, a pressure below 300 hPa, no section) in the project itself, so
// that what is shown is what is calculated; each such repair of a loaded project goes
// to the context's `repaired` (the message line says what changed, the project counts
// as modified, no undo step). Showing a project never adds to the user's settlement
// list; a settlement picked from the climate database is added to it.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

#include "shell/pages/main_form_page.h"

class TFullKlimData;
class TKlimatDataList;
class TСекцияЗдания;

struct TGeneralDataPageContext : TMainFormPageContext {
    // The user's settlement list the settlement is chosen from.
    TKlimatDataList* settlements = nullptr;
    // The climate reference database and the settlement-list editor; true when the
    // user's list changed. Empty until those windows are wired: the links are then
    // disabled with their hints.
    std::function<bool()> openClimateDatabase;
    std::function<bool()> editSettlementList;
};

class TGeneralDataPageLogic : public IMainFormPage {
public:
    enum class TParamKind { List, Integer, Float };
    // One line of the climate parameter list.
    struct TClimateParam {
        QString link;
        QString heading;
        QString caption;
        QString unit;
        TParamKind kind;
    };

    // The building characteristics.
    enum class TField { VisZdan, VisCher, Pol, TipovPr, S_1m_pola, HeightPer, SNiP, Adress, TipMestn };
    struct TFieldInfo {
        TField field;
        QString control;
        QString undoLabel;
        double minimum;
        double maximum;
    };

    explicit TGeneralDataPageLogic(TGeneralDataPageContext aContext);

    QString Name() const override { return QStringLiteral("tsGeneral"); }
    // Shows a loaded or restored project; repairs are told through `repaired`.
    void Refresh() override { Fill(true); }
    // A new project has nothing to lose: repairs are made without telling.
    void Clear() override { Fill(false); }

    // Called after the page was filled anew (the widget shows the values again).
    std::function<void()> OnFilled;

    void Fill(bool aMarkRepairs);
    void FillBuildingData(bool aMarkRepairs);
    void FillClimateData(bool aMarkRepairs);
    void FillSections(bool aMarkRepairs);

    // ---- Climate parameters ----
    static const std::vector<TClimateParam>& ClimateParams();
    static const TClimateParam* FindParam(const QString& aLink);
    // The value a link shows.
    QString ParamValue(const QString& aLink) const;
    // The values a list link offers: the user's settlements, the probabilities, the
    // heating-period bounds; empty for the others. Settlements of one name are told apart
    // by their five-day temperature (else their place in the list); the project's own
    // settlement, when it differs from every listed one, comes last, marked
    // "(из проекта)" when a listed one has its name.
    QStringList ParamChoices(const QString& aLink) const;
    // The choice that stands for the project's value: ParamValue, but for the settlement
    // the text ParamChoices shows it by (its bare name while the list is still to be
    // read).
    QString ParamChoice(const QString& aLink) const;
    // False for the settlements while the user's list is still to be read (its read is
    // put off until first used): asking for their choices reads it.
    bool ParamChoicesReady(const QString& aLink) const;
    // Reads the settlement list now if its read was put off.
    void LoadSettlements();
    // A changed value. A number link refuses a text that is no number, and a settlement
    // not in the user's list is refused with a message (zorvan::Exception), each before
    // anything changes. A settlement is given by a text of ParamChoices or by its name
    // (the first listed one of that name). True when the project changed.
    bool SetParam(const QString& aLink, const QString& aText);

    // ---- Links to the climate windows ----
    bool ClimateDatabaseAvailable() const { return static_cast<bool>(m_ctx.openClimateDatabase); }
    bool SettlementListAvailable() const { return static_cast<bool>(m_ctx.editSettlementList); }
    static QString ClimateDatabaseHint();
    static QString SettlementListHint();
    // A settlement picked from the database goes into the project and, unless listed
    // already, into the user's list.
    void OpenClimateDatabase();
    void EditSettlementList();

    // ---- Building characteristics ----
    static const std::vector<TFieldInfo>& Fields();
    static const TFieldInfo& Info(TField aField);
    // The label the page shows for the field (the source-data report prints it too).
    static QString Caption(TField aField);
    QVariant Value(TField aField) const;
    // The decimals the page shows a number field with (0 for the others).
    static int Decimals(TField aField);
    // The text the page shows for a number field's value: rounded to its decimals the way
    // the page's spin boxes round, without trailing zeros ("-0,1" for -0.15, "6" for 6).
    // The source-data report prints the same text.
    QString ShownText(TField aField) const;
    // A changed value: a number out of the field's range, or a text that is no number, is
    // refused on the message line. True when the project changed.
    bool SetValue(TField aField, const QVariant& aValue);
    // The terrain menu: 1 "A - ...", 2 "B - ...", 3 "С - ..." (Cyrillic С).
    static QStringList TerrainCaptions();
    static QStringList NormsCaptions();

    // ---- Sections ----
    static QStringList SectionTitles();
    int SectionCount() const;
    TСекцияЗдания* Section(int aRow) const;
    QString SectionText(int aRow, int aColumn) const;
    // A number (1 .. 999999999), a height (1 .. 999999999) or a remark. True when the
    // project changed.
    bool SetSectionText(int aRow, int aColumn, const QString& aText);
    int CurrentSection() const { return m_currentSection; }
    void SetCurrentSection(int aRow) { m_currentSection = aRow; }
    // "Добавить Секцию": a section of height 21.
    void actAddSetkExecute();
    // "Удалить Секцию Здания": the section of the current row.
    void actDelSetkExecute();

private:
    // A settlement of the place list: a listed record, or null for the project's own.
    struct TSettlementChoice {
        QString text;
        const TFullKlimData* record = nullptr;
    };
    std::vector<TSettlementChoice> settlementChoices() const;

    TFullKlimData* climate() const;
    void changing(const QString& aLabel) const;
    void repaired(bool aMark, const TProjectRepair& aRepair) const;
    void refuse(const QString& aText) const;
    void filled() const;

    TGeneralDataPageContext m_ctx;
    int m_currentSection = -1;
};
