#pragma once
// The choice of construction names from the name catalogue ("Список наименований
// ограждающих конструкций") without its window: one name to rename a construction, or
// several ticked names to add constructions.

#include <QString>
#include <QStringList>

#include <set>
#include <utility>
#include <vector>

#include "model/construction_names.h"

class TForm_KonstrLogic {
public:
    struct TСтрока {
        QString Name;
        bool Отмечена = false;
    };
    struct TГруппа {
        QString Caption;
        QString Kind;
        std::vector<TСтрока> Rows;
    };

    // aOneName: one name is wanted, so the rows carry no tick box and the selected row
    // counts.
    explicit TForm_KonstrLogic(bool aOneName = false)
        : m_oneName(aOneName)
    {
    }

    bool OneName() const { return m_oneName; }

    // Reads the catalogue from the base folders and lists the groups whose kind text
    // equals one of aKinds, ignoring case, each name as an unticked row. Raises
    // EZorvanException when the catalogue is found nowhere or cannot be read; the list
    // is then empty.
    void ListLoad(const QStringList& aKinds);
    // The same over a catalogue already read.
    void ListLoad(const TГруппыИменКонстр& aCatalogue, const QStringList& aKinds);

    const std::vector<TГруппа>& Groups() const { return m_groups; }
    static QStringList ColumnTitles();

    void SetTicked(int aGroup, int aRow, bool aTicked);
    void SetSelected(int aGroup, int aRow, bool aSelected);

    // The name of the first selected row in list order; empty when none is selected.
    QString ВыделенноеНаименование() const;
    // The names of the ticked rows in list order.
    QStringList СписокОтмеченныхНаименований() const;

private:
    bool Valid(int aGroup, int aRow) const;

    bool m_oneName;
    std::vector<TГруппа> m_groups;
    std::set<std::pair<int, int>> m_selected;
};
