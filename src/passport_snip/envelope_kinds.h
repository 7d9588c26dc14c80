#pragma once
// The enclosure kinds of the SNiP passport ("Стена наружная", "Окно, балконная дв.", ...)
// and how each construction of the project gets one. A remark that names a kind gives
// that kind; otherwise the kind follows from what the program knows of the construction:
// the words of its name and remark (the same markers the other passport and the floor
// sums read: "ОКН", "ДВЕР", "ВИТР", "ПОКР", "ПЕРЕК" + "ПОДВ", ...) and the elements it is
// used in (an enclosure facing a side of the horizon is a wall, one in an enclosure is an
// opening). A construction of no kind (an internal one, a floor on the ground, an
// unnamed slab) is left out of the passport's groups.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class TOgragKonstr;
class TZorvan;

// The kinds in the order of the passport's table.
const QStringList& SnipEnvelopeKinds();

// The kind a remark names, compared without regard to case and surrounding blanks, in
// its own spelling; empty when the remark names none.
QString SnipKindOfRemark(const QString& aRemark);

// What the building tells of one construction's use.
struct TSnipKonstrUse {
    bool asEnclosure = false; // as an enclosure of a room
    bool oriented = false; // such an enclosure faces a side of the horizon
    bool asOpening = false; // as an opening in an enclosure
    // Met in the building's envelope at least once; a construction met only between
    // heated rooms (a partition, an inner or a flat's door) is in no group.
    bool inEnvelope = true;
};

// The kind of a construction: the one its remark names, else the one its texts and use
// give; empty for none.
QString SnipKindOf(const TOgragKonstr& aKonstr, const TSnipKonstrUse& aUse);

// One construction of the project's catalogue with its kind.
struct TSnipKonstrKind {
    TOgragKonstr* konstr = nullptr;
    QString kind;
    bool byRemark = false; // the remark names the kind
    bool used = false; // some enclosure or opening of the building uses it
};

// Every construction of the catalogue, in catalogue order, with its kind.
std::vector<TSnipKonstrKind> SnipKinds(const TZorvan& aProject);

// The same as a look-up by construction.
using TSnipKindMap = QHash<const TOgragKonstr*, QString>;
TSnipKindMap SnipKindMap(const TZorvan& aProject);
