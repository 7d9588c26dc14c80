#pragma once
// The passport window without its widgets: its own working copy of the passport, the
// five grids with their fixed captions, and the commands that merge the copy into the
// project's passport, start afresh or read an old passport file.

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "passport_snip/energo_pasp.h"
#include "platform/span_grid.h"

class TEnergoPasFormLogic {
public:
    enum TGrid { gObshInf, gRasUsl, gGeomPokaz, gKofGrid, gUkazPov, gCount };
    static inline const QString kCaption = QStringLiteral("Энергетический паспорт здания:");

    // aProjectChanging runs before a command changes the project (undo and modified flag).
    TEnergoPasFormLogic(TZorvan* aProject, std::function<void(const QString&)> aProjectChanging);

    TZorvan_Enrgo_Pasp& Pasp() const { return *m_pasp; }
    TEnergoPasGridSet& Grids() { return m_grids; }
    IEnergoPasGrid& Grid(TGrid aGrid);
    const QList<TGridSpan>& Spans(TGrid aGrid) const { return m_spans[aGrid]; }
    // Whether the user may edit a cell.
    static bool Editable(TGrid aGrid, int aCol, int aRow);
    // The first rows of the indicator grid's groups and their last rows.
    static QList<TGridNode> GeomGroups();
    QString DocumentName() const { return m_pasp->Shifr; }

    // Whether the working copy holds values not merged into the project's passport: a
    // changed cell, a wizard calculation, a fresh passport or an old file read since the
    // copy last matched the project.
    bool HasChanges() const { return m_changed; }
    // A value the user typed into a cell (plain text; it is stored escaped). False for a
    // cell the user may not edit. Only a value other than the cell's marks a change.
    bool EditCell(TGrid aGrid, int aCol, int aRow, const QString& aText);
    // The wizard has calculated into the working copy.
    void MasterCalculated() { m_changed = true; }
    // Before the window closes: with changes, asks whether to merge them into the project
    // ("Да" merges as "Сохранить" does, without its own question; "Нет" drops them;
    // "Отмена" or a question closed keeps the window). True when the window may close.
    // A non-number in a grid raises, and the window stays.
    bool CloseQuery();

    // Shows a copy of the project's passport (when it has one).
    void ShowProjectPassport();
    // Before the wizard starts: today's calendar date, the offer of the stored wizard
    // data of aOffered, and the once-only warnings cleared.
    void PrepareMaster(const TZorvan_Enrgo_Pasp* aOffered);

    // "Сохранить": asks, then merges the grids' values and the wizard data into the
    // project's passport. True when merged. A non-number in a grid raises.
    bool SaveEn();
    // "Сохранить как": merges the values without asking; the wizard data stay.
    void SaveAsEn();
    // "Новый": a fresh passport in empty grids.
    void New();
    // "Открыть": reads an old passport file (nothing for an empty name).
    void Open(const QString& aFileName);
    // Before appendix 24, for a building with a floor over a basement or an underfloor:
    // when no floor is at level 0,00 the user is asked, once per passport, which floor is
    // the first (task dialog "Не обнаружен первый этаж" with the floors as choices); the
    // choice goes to FFierstFloor (-1 when none was chosen).
    void AskFirstFloor();
    // The construction kinds of floors over basements and underfloors.
    static const QStringList& FloorOverBasementKinds();
    // "Копировать": the plain texts of the chosen protocol lines (all when none is
    // chosen), each after a carriage return.
    QString CopyProtocol(QList<int> aRows) const;

private:
    void LoadData();
    void Binding();
    void merge(bool aWithMaster);

    TZorvan* m_project;
    std::function<void(const QString&)> m_projectChanging;
    std::unique_ptr<TZorvan_Enrgo_Pasp> m_pasp;
    TEnergoPasGridSet m_grids;
    QList<TGridSpan> m_spans[gCount];
    bool m_changed = false;
};
