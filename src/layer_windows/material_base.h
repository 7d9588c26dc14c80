#pragma once
// The database of building materials ("newteplmaterial.xml", a data-packet table): the
// materials grouped by classification for the selection window, what that window hands
// back for operating condition A or B, and the rules of the database editor. Nothing
// here touches a widget; questions go through the process-wide user interaction.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "model/reference_table.h"

// One material as the selection window shows it.
class TMaterial {
public:
    QString FMaterialName;
    double FPlotnost = 0; // kg/m³
    double FTeploprovodnostA = 0; // λ for condition A, W/(m·°C)
    double FTeploprovodnostB = 0;
    double FVozduPronic = 0; // air-permeation figure
    double FParoPronic = 0; // vapour permeability μ, mg/(m·h·Pa)
    double FTeplousvoenieA = 0; // heat absorption s for condition A, W/(m²·°C)
    double FTeplousvoenieB = 0;
};

// The materials by classification, groups in the order of their first appearance.
class TGroupList {
public:
    struct TGroup {
        QString name;
        std::vector<std::unique_ptr<TMaterial>> materials;
    };

    int Count() const { return static_cast<int>(m_groups.size()); }
    const TGroup& Group(int aIndex) const { return *m_groups.at(static_cast<std::size_t>(aIndex)); }
    // Adds a group with no material; gives its index.
    int AddGroup(const QString& aName);
    // The group of exactly that name, or nullptr.
    const TGroup* SeekGroup(const QString& aName) const;
    // Adds the material to its group (made when missing); gives its index there.
    int AddMaterial(const QString& aNameGroup, std::unique_ptr<TMaterial> aMaterial);
    void Clear() { m_groups.clear(); }

private:
    TGroup* seek(const QString& aName) const;
    std::vector<std::unique_ptr<TGroup>> m_groups;
};

// What the selection hands back for one material.
struct TSelectMaterial {
    double Teplous = 0;
    double Vozduhopronic = 0;
    double Paropronic = 0;
    double Lamda = 0;
    QString Name;
};

// Operating conditions of the materials: A (normal and dry zones) or B (humid).
enum class TMaterialCondition { A, B };

// The material base's file and fields.
namespace zorvan::materials {

inline const QString kFileName = QStringLiteral("newteplmaterial.xml");
// Every field of the file, in order.
const QStringList& Fields();
// The table as the reference-table layer knows it.
TReferenceTableSpec Spec();
// An empty table with the fields of the file, for a base that has no file yet.
zorvan::TDataPacket EmptyTable();

} // namespace zorvan::materials

// The selection window without widgets.
class TMatrVibLogic {
public:
    // Columns of the list: texts of one shown material.
    enum Column {
        colCheck,
        colName,
        colDensity,
        colLambdaA,
        colLambdaB,
        colVapour,
        colAir,
        colAbsorptionA,
        colAbsorptionB,
        colCount
    };
    static QStringList Headers(); // "Наименование", "Плотность", …

    // Reads the base from the user's base folder, else the installed one. Without a
    // readable file it says so ("Недоступен файл: " and the installed path) and the list
    // stays empty; false then.
    bool Load();
    const TGroupList& Groups() const { return m_groups; }
    // The file read (for the status bar); empty when none.
    const QString& FileName() const { return m_fileName; }

    struct TShownGroup {
        QString name;
        std::vector<const TMaterial*> materials;
    };
    // The groups to show for a filter (trimmed; compared in upper case): every group
    // when it is empty, else the groups with a material whose name contains it and
    // only those materials. Sorted by group name, as the list shows them.
    std::vector<TShownGroup> Filter(const QString& aFilter) const;
    // The texts of a material's columns ("0.###" numbers).
    static QStringList Texts(const TMaterial& aMaterial);

    // The ticks of the list belong to the materials, not to the rows shown: a filter
    // hides a ticked material without dropping its tick, so materials found by two
    // searches are taken together. Reading the base again drops them.
    void SetTicked(const TMaterial* aMaterial, bool aTicked);
    bool IsTicked(const TMaterial* aMaterial) const { return m_ticked.count(aMaterial) > 0; }
    // The ticked materials in the order of the unfiltered list.
    std::vector<const TMaterial*> Ticked() const;

    // What the chosen materials give for a condition: the values of the shown texts, 0
    // for a text that is no number.
    static TSelectMaterial Take(const TMaterial& aMaterial, TMaterialCondition aCondition);
    // The same for the replacement of a layer's material: a conductivity or heat
    // absorption that is no number gives 0.1.
    static TSelectMaterial TakeForReplacement(const TMaterial& aMaterial, TMaterialCondition aCondition);

private:
    TGroupList m_groups;
    QString m_fileName;
    std::set<const TMaterial*> m_ticked;
};

// The database editor without widgets: the table, the changes, "Готово" and the
// question before closing with changes.
class TTeplHarMatLogic {
public:
    TTeplHarMatLogic();

    // The columns the editor shows, in order (every field but the supplier and the
    // air-permeation figure).
    static QStringList Columns();
    // The editor's header, one entry per column of Columns(): its captions from the
    // top band down (small HTML fragments). Neighbouring columns with the same caption
    // at a level under the same band share one cell; a column with fewer captions than
    // the deepest has its last one reach down to the bottom.
    static QList<QStringList> HeaderBands();
    // Reads the base; without a file the table is empty with the file's fields. A file
    // that cannot be read is raised as the reference-table layer raises it.
    void Load();
    TReferenceTable& Table() { return m_table; }
    int ChangeCount() const { return m_table.ChangeCount(); }
    // The file shown in the status bar.
    QString FileName() const { return m_table.Packet().FileName(); }

    // "Готово": with changes, the table is written to the user's base folder (never the
    // installed one) and true is given, so the selection refreshes; false without
    // changes. Raises DataPacketError when the file cannot be written.
    bool Ready();
    // The question before closing with unsaved changes.
    zorvan::TaskDialogRequest DiscardQuestion() const;
    // Whether the editor may close: at once without changes, else on "Да".
    bool CanClose() const;

private:
    TReferenceTable m_table;
};
