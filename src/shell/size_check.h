#pragma once
// Sizes no building has: a room's floor area or an enclosure's length or height below
// zero. A file may hold one (written by hand, by another program, by an older version
// that took it); the grid refuses them where they are typed. Such a value is kept for
// the user to mend and is never used without a word: opening the file names each one,
// and a calculation refuses to run over it.

#include <QString>

#include <vector>

class TPomeshenie;
class TZorvan;
class TZorvanint;

struct TSizeFinding {
    // What is wrong and what to do, in one sentence.
    QString text;
    // The room or enclosure (or opening) that holds the value.
    TZorvanint* object = nullptr;
};

// Every room with a floor area below zero and every enclosure or opening with a length
// or height below zero, in the tree's order.
std::vector<TSizeFinding> NegativeSizes(const TZorvan& aProject);
// The same for one room: its floor area, its enclosures and their openings.
std::vector<TSizeFinding> NegativeSizes(TPomeshenie& aRoom);

// The warning a refused calculation shows for aFindings (not empty): how many values,
// the first few of them, and what to do.
QString NegativeSizesRefusal(const std::vector<TSizeFinding>& aFindings);
