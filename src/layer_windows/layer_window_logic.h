#pragma once
// The enclosure-layer window and the floor heat-absorption window without widgets: the
// conditions copied in from the composition and the climate record and read back with
// their defaults, the layer grid's rows and edit rules, the result labels, the air-gap
// panel, the homogeneity menu, the insulation command, and the floor's heat-absorption
// index Y with its verdict. The windows (calc/ui) only show what these give.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "climate/climate_record.h"
#include "layer_windows/material_base.h"
#include "layers/enclosure_heat_calc.h"
#include "layers/layer_composition.h"

class TZorvan;
class TOgragKonstr;

// What the layer window takes from the project it is opened from: the building's
// height and the room temperature of the rooms concerned (the highest), with the line
// that tells the user where that temperature comes from.
struct TSlProjectData {
    double buildingHeight = 0; // m; 0: the project gives none
    std::optional<double> roomTemperature; // °C; none: no room concerned
    QString roomNote;
};
// For a construction: the rooms whose enclosures or openings use it; without one (a
// free calculation from the tools menu): every room of the project.
TSlProjectData LayerProjectData(const TZorvan& aProject, const TOgragKonstr* aKonstr);
// The folder the windows' file dialogs start in: the project's folder, the user's
// documents for a project never saved.
QString ProjectStartFolder(const QString& aProjectFile);

// A drop-down whose entries are numbers with a note beside them: the number is the
// editable text, the note is shown apart, so reading back never parses a note.
struct TNumberChoice {
    QStringList values; // "−26", "214", …
    QStringList notes; // "Температура холодной пятидневки (0,92)", …
    QString text; // the edit's text
};

// What the conditions page shows.
struct TSlConditions {
    QString height; // "Высота здания, м :"
    QString humidity; // "Относительная влажность, %"
    QString buildingType; // "Тип помещения:"
    QString enclosure; // "Ограждение:"
    TNumberChoice outside; // "Температура наружнего воздуха,°C (tн)"
    QString room; // "Температура воздуха в помещении, °C (tв)"
    QString adjacent; // "Температура воздуха в смежном помещении,°C (tc)"
    TNumberChoice periodLength; // "Отопительный период, сут."
    TNumberChoice periodTemperature; // "Средняя температура отопительного периода, °C"
    QString homogeneity; // "Коэффициент теплотехнической однородности конструкции "
    // Where the room temperature comes from, when the project gave it; empty otherwise.
    QString roomNote;
    // The climate record has no heating-period data: the warning is shown and the
    // edits show the composition's values.
    bool climateWarning = false;
};

// The texts of the result labels after a calculation. A value the calculation could not
// work out says so and why, never a 0.
struct TSlResultLabels {
    QString Rf, Fakt, EnroRtr, SanGigRtr, Rtr, GSOP, KoefN, NormPerep, Tros, tVP, TUgl, Q, SumRashVozd, TrebRashVozd,
        RaschParop;
    // The dew point lies above the corner temperature: its label is red.
    bool dewPointRed = false;
};

// One row of the layer grid: row 0 of the list is the inner surface, the last the
// outer surface, the rows between are the layers.
struct TSlGridRow {
    enum Kind { InnerSurface, Layer, OuterSurface };
    Kind kind = Layer;
    QStringList cells; // the eight columns
    QString thicknessNote; // "Ранее заданная толщина = …" for a layer thinned by "Изоляция"
};

class TSlFormLogic {
public:
    // Grid columns.
    enum Column { colNumber, colTemperature, colName, colThickness, colLambda, colVapour, colAir, colAbsorption };
    static QStringList GridHeaders();
    // The building types and the enclosure kinds the drop-downs offer.
    static QStringList BuildingTypes();
    static QStringList EnclosureKinds();
    // The homogeneity menu, and the number an entry puts into the edit ("0,75").
    static QStringList HomogeneityMenu();
    static QString HomogeneityOf(const QString& aEntry);
    // The α drop-downs: values with their descriptions.
    static TNumberChoice InnerAlphaChoice();
    static TNumberChoice OuterAlphaChoice();

    // aKlimat may be nullptr: filling the conditions then raises.
    explicit TSlFormLogic(const TFullKlimData* aKlimat);

    // The project's building height and room temperature go into the composition; the
    // note is shown with the conditions from then on.
    void SetProjectData(const TSlProjectData& aData);

    TLayersB& Layers() { return FLayers; }
    const TLayrsResult& RezData() const { return FRezData; }
    const QStringList& Protocol() const { return m_protocol; }

    // The conditions from the composition and the climate record (writing the
    // defaults of an empty humidity and building type into the composition). Raises
    // EZorvanException "Нет климатических данных, уточните место застройки" without a
    // climate record.
    TSlConditions ЗаполнитьИсходныеДанные();
    // The conditions back into the composition; a text that is no number takes its
    // default. A humidity outside 0 to 100 % is refused: the composition keeps its value
    // and the refusal's message is given back (none when everything was taken).
    QStringList СчитатьИсходныеДанные(const TSlConditions& aConditions);
    // The calculation over the composition: the heat-engineering calculation, the outer
    // surface temperature, the vapour-permeation resistance and the air-permeation check.
    void Рассчитать();
    // Whether the last calculation worked out the air-permeation resistance of the
    // layers (some layer has a figure) and the required one (height, January wind and Gн
    // given); the reason when not.
    bool AirResistanceComputed() const { return m_airMissing.isEmpty(); }
    bool RequiredAirResistanceComputed() const { return m_requiredAirMissing.isEmpty(); }
    const QString& AirResistanceMissing() const { return m_airMissing; }
    const QString& RequiredAirResistanceMissing() const { return m_requiredAirMissing; }
    // Whether the vapour-permeation resistance was worked out (some layer has μ).
    bool VapourResistanceComputed() const { return m_vapourComputed; }
    // LoadIshData without widgets: fill, read back, calculate.
    TSlConditions LoadIshData();

    TSlResultLabels Labels() const;
    std::vector<TSlGridRow> GridRows() const;
    // Whether a cell can be edited, and an edit that ended in a cell (row in
    // GridRows()); a text that is no number takes the column's default. A number below
    // zero for a thickness, a conductivity, a vapour permeability, a heat absorption or a
    // surface's α is refused: the value before stays and the refusal's message is given
    // back (empty when the text was taken). Editing does not recalculate.
    static bool CanEdit(const std::vector<TSlGridRow>& aRows, int aRow, int aColumn);
    QString SetCell(int aRow, int aColumn, const QString& aText);
    // Moves a layer row to another layer row (grid rows); false when either is no layer.
    bool MoveRow(int aFrom, int aTo);
    // The material replacement: the layer at grid row aRow takes the material; nothing
    // for none (the dialog closed without a choice).
    void ReplaceMaterial(int aRow, const std::optional<TSelectMaterial>& aMaterial);

    // "Изоляция": reads back, calculates, then the insulation thickness; when a thickness
    // is found, reads back and calculates again. Gives the thickness, mm (0: none).
    double Изоляция(const TSlConditions& aConditions);

    // The air-gap panel: a thickness below 5 mm becomes 10; the gap's resistance.
    static int AirGapThickness(int aThickness);
    static double AirGapResistance(int aThickness, bool aHorizontal, bool aPositive, bool aUpward);
    static QString AirGapText(double aResistance); // "0,15"
    // "Вставить в таблицу": appends "(R) Воздушная прослойка"; false for no thickness.
    bool InsertAirGap(int aThickness, const QString& aResistanceText);

private:
    const TFullKlimData* FKlimClass;
    TLayersB FLayers;
    TLayrsResult FRezData;
    QStringList m_protocol;
    QString m_roomNote;
    QString m_airMissing = QStringLiteral("расчёт не выполнялся");
    QString m_requiredAirMissing = QStringLiteral("расчёт не выполнялся");
    bool m_vapourComputed = false;
};

// The floor window: its own composition (first layer = floor surface) and Y.
class TfrmPolLogic {
public:
    enum Column { colNumber, colName, colThickness, colLambda, colAbsorption };
    static QStringList GridHeaders();

    TLayersB& Layers() { return FSloi; }
    // Grid rows, one per layer (row i is layer i).
    std::vector<QStringList> GridRows() const;
    static bool CanEdit(int aRow);
    // Thickness 55 mm, conductivity 0.01, heat absorption 0.1 for a text that is no number;
    // a number below zero is refused as in the layer window (the message given back).
    QString SetCell(int aRow, int aColumn, const QString& aText);

    // Computes the heat-absorption index of the floor surface and keeps it; without
    // layers there is none (Calculated() false).
    double РасчётY();
    // Y of the last calculation; 0 before any.
    double Y() const { return m_y; }
    bool Calculated() const { return m_calculated; }

    double Normative = 12;
    QString NormativeText() const;
    // Without a result (no layers, or no calculation yet) the calculated text says so
    // and the verdict is empty.
    QString CalculatedText() const;
    QString VerdictText() const;
    // The normative value is greater than Y (equality does not satisfy).
    bool Satisfies() const { return m_calculated && Normative > m_y; }

private:
    TLayersB FSloi;
    double m_y = 0;
    bool m_calculated = false;
};

// Y = heat-absorption index of a floor surface from its layers (first = surface).
double FloorHeatAbsorption(TLayersB& aLayers);
