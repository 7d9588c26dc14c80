#pragma once
// "Характеристика ограждений" without its widgets: the project's construction
// catalogue as one editable table (number, name, Ro, Ru, length, height, remark), the
// edit rules with their thresholds, the remark suggestions, the window-base hand-over
// for window-like names, and the table's commands (add, rename, delete marked, delete
// unused, apply sizes to the enclosures, the refusal rule of the layer calculation).
// Every change goes through the context's projectChanging first, so it is marked and
// can be undone.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "shell/pages/main_form_page.h"
#include "shell/window_base.h"

class IAPPZorvanSettings;
class TAllOgragKonstr;
class TLayersB;
class TOgragKonstr;
class TZorvan;

struct TConstructionTablePageContext : TMainFormPageContext {
    // The application settings: the remark suggestions are offered when they say so.
    // nullptr reads as the default.
    const IAPPZorvanSettings* appSettings = nullptr;
    // The construction-name catalogue over the groups aKinds: with aOneName the one
    // selected name, otherwise the ticked names, appended to aNames; false when
    // cancelled.
    std::function<bool(QStringList& aNames, const QStringList& aKinds, bool aOneName)> chooseNames;
    // The window base: the row picked, none when cancelled.
    std::function<std::optional<TWindowBaseRow>()> chooseWindow;
    // The enclosures of the building changed (sizes, constructions removed): the tree
    // and the room grid show them anew.
    std::function<void()> buildingChanged;
    // The heat-engineering calculation of a construction's layers on a copy of them;
    // the resistance found when it ends with OK. Empty until that window exists.
    std::function<std::optional<double>(TLayersB& aCopy, const TOgragKonstr& aKonstr)> calculateLayers;
};

class TConstructionTablePageLogic : public IMainFormPage {
public:
    enum TColumn {
        colObject = 0,
        colNumber = 1,
        colName = 2,
        colRo = 3,
        colRu = 4,
        colLength = 5,
        colHeight = 6,
        colRemark = 7,
        colCount = 8
    };
    // The upper limit of the number editors.
    static constexpr double kMaxValue = 9999999;

    explicit TConstructionTablePageLogic(TConstructionTablePageContext aContext);

    QString Name() const override { return QStringLiteral("tsConstructions"); }
    void Refresh() override { FillConstructionTable(); }
    void Clear() override { FillConstructionTable(); }

    // Called after the rows were filled anew (the widget's model resets).
    std::function<void()> OnFilled;

    // ---- Rows ----
    // One row per construction in catalogue order.
    void FillConstructionTable();
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    TOgragKonstr* Row(int aRow) const;
    // The row of a construction; -1 when it has none.
    int RowOf(const TOgragKonstr* aKonstr) const;
    static QString ColumnTitleHtml(int aColumn);
    // The title as plain text lines (for a header that shows no HTML).
    static QString ColumnTitle(int aColumn);
    // The text a cell shows: numbers with "," ("0.###" for Ro and Ru, "0.##" for sizes).
    QString CellText(int aRow, int aColumn) const;
    bool Editable(int aColumn) const;

    // Edit done. An empty text and a change within the column's threshold are ignored;
    // a text that is no number, or one below 0 or above kMaxValue, is refused on the
    // message line. True when the construction changed.
    bool SetCellText(int aRow, int aColumn, const QString& aText);

    // ---- Marks and the current row ----
    bool Checked(int aRow) const;
    void SetChecked(int aRow, bool aChecked);
    // The title box: every row ticked, or none.
    void SetAllChecked(bool aChecked);
    bool AllChecked() const { return m_allChecked; }
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int aRow) { m_current = aRow; }

    // ---- Names ----
    // A window-like name takes its Ro from the window base.
    static bool ЭтоОкноПодобное(const QString& aName);
    // The remark suggestions for a construction name: the first rule that holds.
    static QStringList ПодсказкиПримечания(const QString& aName);
    // The suggestions the remark editor offers now: none when the setting is off.
    QStringList ПодсказкиПримечанияСтроки(int aRow) const;
    bool ПредлагатьПримечания() const;

    // Ellipsis of the Ro cell of a window-like row: the window base's choice into the
    // construction. False when nothing was taken.
    bool ВзятьИзБазыОкон(int aRow);
    bool ПрименитьОкно(int aRow, const TWindowBaseRow& aWindow);

    // ---- Commands ----
    // "Добавить": constructions by the names ticked in the name catalogue.
    void actAddOgrTaplPropertExecute();
    // "Заменить": a new name for the current row's construction.
    void actReplsOgrTablExecute();
    // "Удалить": the ticked constructions, else that of the current row.
    void actDelTablPropertExecute();
    // "Удалить не используемые".
    void actDelOgrNoUseTablProptyExecute();
    // "Заменить в данных": the sizes of the current row to every enclosure using it;
    // the number of enclosures changed.
    int actReplsOgrTablPropertsExecute();
    // "Расчет теплотехнический": refused (with the message line) for anything but an
    // enclosure that is no floor, zone or joint; else the calculation on a copy of
    // the layers. True when the construction changed.
    bool actCalcTeplteh();
    // Why the layer calculation is refused for a construction; empty when allowed.
    static QString ОтказРасчетаТеплотех(const TOgragKonstr* aKonstr);

    // The constructions no enclosure or opening of aZorvan uses, in catalogue order.
    static std::vector<TOgragKonstr*> НеиспользуемыеКонструкции(const TZorvan& aZorvan);
    // Sizes of aKonstr to every enclosure and opening with its number; the count.
    static int ПрименитьРазмеры(const TZorvan& aZorvan, const TOgragKonstr& aKonstr);

    // Column widths kept in the settings store ("\SoftWare\Kelmar\Zorvan\add",
    // section "ogrTabl"); 0 where none is stored.
    static std::vector<int> ColumnWidths();
    static void SaveColumnWidths(const std::vector<int>& aWidths);

private:
    TAllOgragKonstr* catalogue() const;
    void changing(const QString& aLabel) const;
    void message(const QString& aText, const QString& aTitle, bool aShow) const;
    void buildingChanged() const;
    void filled() const;

    TConstructionTablePageContext m_ctx;
    std::vector<TOgragKonstr*> m_rows;
    std::vector<bool> m_checked;
    bool m_allChecked = false;
    int m_current = -1;
};
