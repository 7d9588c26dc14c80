#pragma once
// The choice of constructions from the project's catalogue ("Ограждающие конструкции")
// without its window: several constructions, each with a count, to add enclosures or
// openings, or one construction to replace an enclosure's.

#include <QString>
#include <QStringList>

#include <vector>

#include "model/constructions.h"

class TAddReplOgrFrmLogic {
public:
    using TТипКонстр = TOgragKonstr::TТипКонстр;
    enum class TРежим { Добавление, Замена };

    struct TСтрока {
        TOgragKonstr* Konstr = nullptr;
        QString Text;
        bool Отмечена = false;
        int Количество = 1;
    };

    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 99;

    // The catalogue must outlive the logic; a null catalogue offers nothing.
    TAddReplOgrFrmLogic(TAllOgragKonstr* aCatalogue, TТипКонстр aKind, TРежим aMode);

    // Lists the constructions of the catalogue that fit the kind, in catalogue order,
    // and makes the first row current. With nothing to list the user is told so
    // (EmptyMessage) and the result is false.
    bool Заполнить();

    TРежим Mode() const { return m_mode; }
    TТипКонстр Kind() const { return m_kind; }
    const std::vector<TСтрока>& Rows() const { return m_rows; }

    // Add mode: an untitled tick column, "Наименование", "Кол-во"; replace mode: an
    // untitled column and a title by kind.
    QStringList ColumnTitles() const;
    QString OkCaption() const;
    // Hints of the buttons; empty in replace mode.
    QString OkHint() const;
    QString CloseHint() const;

    // -1 when the list is empty.
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int aRow);
    // Ticking or unticking a box also makes its row current.
    void SetTicked(int aRow, bool aTicked);
    // Kept within 1..99.
    void SetCount(int aRow, int aCount);

    // Add mode result: every ticked construction as many times as its count, in row
    // order; with nothing ticked, the current row's construction once.
    std::vector<TOgragKonstr*> ВыбранныеКонструкции() const;
    // The current row's construction; nullptr for an empty list.
    TOgragKonstr* ТекущаяКонструкция() const;

    // "(nOgr) Name (Ro x,xx Ru x,xx)", with " Dlina x Visota" when both are given.
    static QString ТекстСтроки(const TOgragKonstr& aKonstr);
    // Kind 2 asks for everything; otherwise the same kind or a construction of kind 2.
    static bool Подходит(const TOgragKonstr& aKonstr, TТипКонстр aKind);
    static QString EmptyMessage(TТипКонстр aKind);

private:
    TAllOgragKonstr* m_catalogue;
    TТипКонстр m_kind;
    TРежим m_mode;
    std::vector<TСтрока> m_rows;
    int m_current = -1;
};
