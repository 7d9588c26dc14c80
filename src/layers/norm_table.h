#pragma once
// The norm table of enclosure kinds: for each kind the coefficient n (position
// relative to outside air), the normative difference Δtн between room air and inner
// surface, and the column of the energy-saving requirement. Its rows depend on the
// building type and on four temperatures, so every calculation reloads it.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One row of the table.
class TНормДанныеОграждения {
public:
    QString Наименование; // the kind as shown and stored in compositions
    QString СтароеНаименование; // the wording of older files
    double КоэфN = 0;
    double ТребТермиСопр = 0;
    double НормиТемперПерпад = 0; // Δtн, °C
    int ИндексТермиСопротТребЭнергоЭф = 0; // 0 walls, 1 coverings, 2 attic floors, 3 windows, 4 skylights
    // Empty, or the warning a calculation reading this row must write into its
    // protocol (the row's n could not be worked out from the temperatures).
    QString Предупреждение;
};

class TНормДанныеОгражденияЛист {
public:
    TНормДанныеОгражденияЛист(
        double aТемпВнутр, double aТемпСмежного, double aТемпНар, double aТемпТочкиРосы, int aИндексТипаЗдания);
    TНормДанныеОгражденияЛист(const TНормДанныеОгражденияЛист&) = delete;
    TНормДанныеОгражденияЛист& operator=(const TНормДанныеОгражденияЛист&) = delete;

    // Replaces the seven rows. A row obtained earlier is invalid afterwards.
    void ЗагрузитьДанные(
        double aТемпВнутр, double aТемпСмежного, double aТемпНар, double aТемпТочкиРосы, int aИндексТипаЗдания);

    // The first row named exactly aНаименование (case kept), or nullptr.
    const TНормДанныеОграждения* НормОграждения(const QString& aНаименование) const;
    // The name of the first row whose old name is exactly aСтароеИмя, or an empty text.
    QString НайтиНовоеИмя(const QString& aСтароеИмя) const;

    int Count() const { return static_cast<int>(m_лист.size()); }
    const TНормДанныеОграждения* Лист(int aIndex) const; // nullptr outside the list
    // The row names in row order (index i names Лист(i)).
    QStringList Items() const;

    // The one table of the program, made on first use with tв = 22, tсм = 5,
    // tн = −22, tр = 8 and building index 0. Calculations reload it with their own
    // conditions, so between calculations it holds the rows of the last one.
    static TНормДанныеОгражденияЛист& Instance();

private:
    std::vector<std::unique_ptr<TНормДанныеОграждения>> m_лист;
};
