#pragma once
// The editing steps the main window and the clipboard apply to the model: adding and
// deleting constructions, deleting a node, finding the floor of a node, the display
// name of an element, and the name tests that tell openings, horizontal enclosures
// and enclosures that may take an opening apart. No state; nothing here raises, and
// a null argument gives false or nullptr.
//
// A deleted construction leaves its enclosures without a construction but with its
// number: they would bind again to a construction that later took that number. The
// catalogue hands out numbers from a counter that only grows (and that the project
// file keeps), so a construction added here never takes a number once used; only a
// construction that brings its own number (a pasted block, an older file without the
// counter) could. The number is kept because the file and the clipboard block carry
// it, and a construction restored under it (an undo) should find its enclosures.

#include <QString>

#include <utility>
#include <vector>

class TAllOgragKonstr;
class TElement;
class TEtaj;
class TOgragKonstr;
class TZorvan;
class TZorvanint;

class TEditingZorvan {
public:
    TEditingZorvan() = delete;

    // A new construction named aName with the catalogue's next free number.
    static TOgragKonstr* ДобавитьКонструкцию(const QString& aName, TAllOgragKonstr& aAllOgragKonstr);
    // Unbinds every enclosure and opening of aZorvan that uses one of the listed
    // constructions (their numbers stay), then destroys the listed constructions that
    // are in the catalogue; the others are left alone.
    static void УдалитьКонструкцию(
        const std::vector<TOgragKonstr*>& aListOgragKonstr, TZorvan& aZorvan, TAllOgragKonstr& aAllOgragKonstr);
    // Removes and destroys the node with its subtree and their elements; false for
    // nullptr, the root and a node that is no child of its parent.
    static bool УдалитьОграждение(TElement* aЭлементУдаления);
    // The display name of a floor, room, enclosure or opening; "Неизвестный элемент"
    // for anything else.
    static QString ИмяКонструкции(TZorvanint* aЭлемент);
    // The floor of the node: its own element, else that of the nearest ancestor holding
    // a floor; nullptr when none.
    static TEtaj* НайтиЭтаж(const TElement* aElement);

    // The search over the building: the first floor, room, enclosure or opening, in
    // tree order, that holds aText in one of its shown values and is not in aFound;
    // nullptr when none (or aText is empty).
    static TElement* НайтиДалее(const TZorvan& aZorvan, const QString& aText, const std::vector<TElement*>& aFound);

    // The size (A, B) a new opening of aKonstr takes: the construction's own length and
    // height when it has both; else that of the last opening of the same construction in
    // aZorvan, in tree order, that has both; else, for a window (a name holding "ОКН",
    // "ОКОН" or "ОСТЕК"), that of the last window that has both, for a door (a name
    // holding "ДВЕР"), that of the last door that has both; else 0 and 0.
    static std::pair<double, double> РазмерНовогоПроема(const TZorvan& aZorvan, const TOgragKonstr& aKonstr);

    // Name tests, without regard to case.
    static bool ЭтоПроем(const QString& aИмяОгражд);
    static bool ЭтоГоризонтОгражд(const QString& aИмяОгражд);
    static bool МожноВставитьПроемВОгражд(const QString& aИмяОграждИзБуфера);
};
