/*
 * Holds shared pointers to shapes in order and works on them as one figure: cutting, joining,
 * removing duplicates, chaining and testing what lies inside. The shapes themselves solve the
 * geometry of a pair; this code picks the pairs and keeps the indices right while entries vanish
 * or multiply. Difference and Concate flatten groups through ExpandGroups first, so their loops
 * meet plain shapes. GetPoly and the inside tests read the list as a closed outline, so the shapes
 * must stand head to tail, an order SetStartPoint can build. Turns and transforms act on the
 * shared objects, so other holders see them.
 */
#include "geometry/shape_list.h"

#include <cmath>
#include <stdexcept>

namespace {

void CheckIndex(int index, int count, const char* what)
{
    if (index < 0 || index >= count) {
        throw std::out_of_range(std::string("TgShapeList.") + what + ": index out of range");
    }
}

} // namespace

int TgShapeList::Add(const IgShapePtr& Shape)
{
    FList.push_back(Shape);
    return Count() - 1;
}

IgShapePtr TgShapeList::Items(int Index) const
{
    CheckIndex(Index, Count(), "Items");
    return FList[static_cast<size_t>(Index)];
}

void TgShapeList::SetItems(int Index, const IgShapePtr& Value)
{
    CheckIndex(Index, Count(), "Items");
    FList[static_cast<size_t>(Index)] = Value;
}

void TgShapeList::Delete(int Index)
{
    CheckIndex(Index, Count(), "Delete");
    FList.erase(FList.begin() + Index);
}

void TgShapeList::Insert(int Index, const IgShapePtr& Shape)
{
    // One more than Count() is passed, so an index just past the end is valid and appends.
    CheckIndex(Index, Count() + 1, "Insert");
    FList.insert(FList.begin() + Index, Shape);
}

IgShapePtr TgShapeList::Extract(int Index)
{
    IgShapePtr shape = Items(Index);
    Delete(Index);
    return shape;
}

// Looks for the same object, not an equal shape, and takes out the first entry found. An absent
// shape leaves the list as it is.
void TgShapeList::Remove(const IgShapePtr& Shp)
{
    for (auto it = FList.begin(); it != FList.end(); ++it) {
        if (*it == Shp) {
            FList.erase(it);
            return;
        }
    }
}

IgShapePtr TgShapeList::First() const
{
    return FList.empty() ? nullptr : FList.front();
}

IgShapePtr TgShapeList::Last() const
{
    return FList.empty() ? nullptr : FList.back();
}

// A single entry comes back as a copy, while several go into a new group by their stored pointers.
// An empty list gives an empty group, not null.
IgShapePtr TgShapeList::GetShape() const
{
    if (Count() == 1) {
        return FList.front()->Clone();
    }
    auto group = std::make_shared<TgGroup>();
    for (const IgShapePtr& shape : FList) {
        group->AddPart(shape);
    }
    return group;
}

// Unlike GetShape, gives null for an empty list and the stored object itself for a single entry.
// TgLine::DifferenceWithGroup needs both to tell "nothing left" from "nothing cut".
IgShapePtr TgShapeList::AsShape() const
{
    if (Count() == 0) {
        return nullptr;
    }
    if (Count() == 1) {
        return FList.front();
    }
    return GetShape();
}

int TgShapeList::IndexOfShape(const IgShapePtr& Shape) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FList[static_cast<size_t>(i)]->IsEqual(Shape)) {
            return i;
        }
    }
    return -1;
}

void TgShapeList::AddShapes(const TgShapeList* Shapes, bool DoClone)
{
    if (Shapes == nullptr) {
        return;
    }
    // The copy lets a list be added to itself: walking FList directly while Add grows it would
    // invalidate the iteration.
    const std::vector<IgShapePtr> items = Shapes->FList;
    for (const IgShapePtr& shape : items) {
        Add(DoClone ? shape->Clone() : shape);
    }
}

void TgShapeList::CloneTo(TgShapeList& List) const
{
    // Clearing the target would otherwise empty the source before anything is copied.
    if (&List == this) {
        return;
    }
    List.Clear();
    for (const IgShapePtr& shape : FList) {
        List.Add(shape->Clone());
    }
}

void TgShapeList::ExpandGroups()
{
    int i = 0;
    while (i < Count()) {
        const auto group = std::dynamic_pointer_cast<IgGroup>(FList[static_cast<size_t>(i)]);
        if (!group) {
            ++i;
            continue;
        }
        const QString data = group->Data();
        std::vector<IgShapePtr> parts;
        for (int k = 0; k < group->Count(); ++k) {
            IgShapePtr part = group->Parts(k);
            // A part with its own text keeps it, and the rest inherit the group's. Parts with ""
            // and "B" in a group "A" come out as "A" and "B".
            if (part->Data().isEmpty() && !data.isEmpty()) {
                // A copy takes the group's text, so the group itself stays as it was.
                part = part->Clone();
                part->SetData(data);
            }
            parts.push_back(part);
        }
        // The index stays put, so the next round looks at the first inserted part. An empty group
        // simply disappears.
        FList.erase(FList.begin() + i);
        FList.insert(FList.begin() + i, parts.begin(), parts.end());
        // The parts are examined in turn, so nested groups expand too.
    }
}

// Joins entries until no allowed pair can be joined any more. The two flags keep shapes with
// different text or height apart.
void TgShapeList::Concate(bool ConsiderHeight, bool ConsiderData)
{
    ExpandGroups();
    for (int i = 0; i < Count(); ++i) {
        int j = 0;
        while (j < Count()) {
            if (j == i) {
                ++j;
                continue;
            }
            const IgShapePtr a = FList[static_cast<size_t>(i)];
            const IgShapePtr b = FList[static_cast<size_t>(j)];
            if ((ConsiderData && a->Data() != b->Data())
                || (ConsiderHeight && !(std::fabs(a->Height() - b->Height()) < CoordTolerance))) {
                ++j;
                continue;
            }
            const IgShapePtr joined = a->Join(b);
            if (!joined) {
                ++j;
                continue;
            }
            // The joined shape is stored before Delete shifts the indices. If the deleted entry
            // stood earlier, i follows its shape down: with i = 2 and j = 0 the result moves to 1.
            FList[static_cast<size_t>(i)] = joined;
            Delete(j);
            if (i > j) {
                --i;
            }
            // A grown shape may reach entries refused before, so the search restarts. With 0–10,
            // 20–30 and 10–20 in one line, the first joins the third to 0–20, and only then can
            // 20–30 join.
            j = 0;
        }
    }
}

void TgShapeList::Difference(const TgShapeList* ShpLst)
{
    if (ShpLst == nullptr) {
        return;
    }
    // Groups are expanded in a separate list, so the caller's list keeps its entries. This also
    // makes it possible to subtract a list from itself.
    TgShapeList others;
    others.AddShapes(ShpLst, false);
    others.ExpandGroups();
    ExpandGroups();
    for (const IgShapePtr& s : others.FList) {
        for (int k = IndexOfShape(s); k >= 0; k = IndexOfShape(s)) {
            Delete(k);
        }
        // Goes backwards because a cut can turn entry i into several. For 0–100 less 40–60, the
        // pieces 0–40 and 60–100 take places i and i + 1, and the entries still to be visited
        // below i do not move.
        for (int i = Count() - 1; i >= 0; --i) {
            const IgShapePtr item = FList[static_cast<size_t>(i)];
            if (item->IsBelongTo(s)) {
                Delete(i);
                continue;
            }
            const IgShapePtr d = item->Difference(s);
            // An item returned as itself was not cut, so its entry is left alone.
            if (d && d != item) {
                FList[static_cast<size_t>(i)] = d;
                // Flattened at once, so the next shape to subtract meets plain pieces and not a
                // group.
                if (d->ShapeId() == shGroup) {
                    ExpandGroups();
                }
            }
        }
    }
}

void TgShapeList::Difference(const IgShapePtr& Shp)
{
    if (!Shp) {
        return;
    }
    TgShapeList list;
    list.Add(Shp);
    Difference(&list);
}

void TgShapeList::DoTransform(const TTransform& aTransform)
{
    // The shapes change in place, so an object that stands in the list twice is transformed twice.
    for (const IgShapePtr& shape : FList) {
        shape->DoTransform(aTransform);
    }
}

TgRect TgShapeList::Bounds() const
{
    if (FList.empty()) {
        // An empty list gives a box turned inside out, its lower corner above its upper one, so it
        // cannot pass for a real extent.
        return MakeTgRect(2147483647, 2147483647, -2147483646, -2147483646, GeomNaN, GeomNaN);
    }
    TgRect rect = FList.front()->BoundRect();
    for (const IgShapePtr& shape : FList) {
        const TgRect r = shape->BoundRect();
        rect.Union(r.XYmin());
        rect.Union(r.XYmax());
    }
    return rect;
}

int TgShapeList::FindPoint(const TgPoint& aPt, int StartFrom) const
{
    // To find further shapes at the same point, pass the previous result plus one. A negative
    // start counts as 0.
    for (int i = std::max(StartFrom, 0); i < Count(); ++i) {
        const IgShapePtr& shape = FList[static_cast<size_t>(i)];
        if (shape->Pt1().Equals(aPt) || shape->Pt2().Equals(aPt)) {
            return i;
        }
    }
    return -1;
}

// Strings the shapes' points together in list order and drops repeats where neighbours meet.
// Segments (0,0)–(4,0), (4,0)–(4,3), (4,3)–(0,0) give six points, of which three remain; the
// closing point is dropped too.
TgPointList TgShapeList::GetPoly() const
{
    TgPointList poly;
    for (const IgShapePtr& shape : FList) {
        for (const TgPoint& p : shape->GetPoints()) {
            poly.Add(p);
        }
    }
    for (int i = poly.Count() - 1; i >= 1; --i) {
        if (poly[i].Equals(poly[i - 1])) {
            poly.Delete(i);
        }
    }
    if (poly.Count() > 1 && poly.LastPoint().Equals(poly.FirstPoint())) {
        poly.Delete(poly.Count() - 1);
    }
    return poly;
}

bool TgShapeList::IsIntersect(const IgShapePtr& Shape) const
{
    for (const IgShapePtr& item : FList) {
        TgPointList points;
        if (item->IsIntersect(Shape, &points)) {
            return true;
        }
    }
    return false;
}

bool TgShapeList::IsPointInside(const TgPoint& aPoint) const
{
    const TgPointList poly = GetPoly();
    if (poly.Count() < 2) {
        return false;
    }
    int n = poly.Count();
    if (poly[n - 1].Equals(poly[0])) {
        --n;
    }
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const TgPoint& pi = poly[i];
        const TgPoint& pj = poly[j];
        // A counting edge straddles the point's Y, so its ends differ in Y.
        if (((pi.Y0 <= aPoint.Y0 && aPoint.Y0 < pj.Y0) || (pj.Y0 <= aPoint.Y0 && aPoint.Y0 < pi.Y0))
            && aPoint.X0 < (pj.X0 - pi.X0) * (aPoint.Y0 - pi.Y0) / (pj.Y0 - pi.Y0) + pi.X0) {
            inside = !inside;
        }
    }
    return inside;
}

bool TgShapeList::IsPointOn(const TgPoint& aPoint) const
{
    for (const IgShapePtr& item : FList) {
        if (item->IsPointOn(aPoint)) {
            return true;
        }
    }
    return false;
}

bool TgShapeList::IsShapeInside(const IgShapePtr& Shape) const
{
    switch (Shape->ShapeId()) {
    // Two inner ends are not enough for a concave outline: in a U shape they may lie in different
    // arms with the line leaving between them, hence the crossing test.
    case shLine: return IsPointInside(Shape->Pt1()) && IsPointInside(Shape->Pt2()) && !IsIntersect(Shape);
    case shArc:
        return IsPointInside(Shape->Pt1()) && IsPointInside(Shape->Pt2()) && IsPointInside(Shape->MiddlePoint())
            && !IsIntersect(Shape);
    case shGroup: {
        const auto group = std::dynamic_pointer_cast<IgGroup>(Shape);
        // Each part must be inside on its own; a group without parts counts as inside, whereas
        // IsShapesInside gives false for an empty list.
        for (int i = 0; i < group->Count(); ++i) {
            if (!IsShapeInside(group->Parts(i))) {
                return false;
            }
        }
        return true;
    }
    case shEndlessLine: break;
    }
    throw EGeometryError(QStringLiteral("Неизвестный тип фигуры - TgShapeList.IsShapeInside"));
}

bool TgShapeList::IsShapesInside(const TgShapeList& Shapes) const
{
    if (Shapes.Count() == 0) {
        return false;
    }
    for (const IgShapePtr& shape : Shapes.FList) {
        if (!IsShapeInside(shape)) {
            return false;
        }
    }
    return true;
}

void TgShapeList::RemoveDuplicates()
{
    const auto item = [this](int i) { return FList[static_cast<size_t>(i)]; };
    // Equal shapes go first, since two equal segments belong to each other. The next pass drops
    // entries lying on a later one, the last pass those lying on an earlier one: 0–50 goes whether
    // it stands before or after 0–100.
    for (int i = 0; i < Count(); ++i) {
        for (int j = Count() - 1; j > i; --j) {
            if (item(i)->IsEqual(item(j))) {
                Delete(j);
            }
        }
    }
    int i = 0;
    while (i < Count()) {
        bool lies = false;
        for (int k = i + 1; k < Count() && !lies; ++k) {
            lies = item(i)->IsBelongTo(item(k));
        }
        if (lies) {
            Delete(i);
        } else {
            ++i;
        }
    }
    for (i = 0; i < Count(); ++i) {
        for (int j = Count() - 1; j > i; --j) {
            if (item(j)->IsBelongTo(item(i))) {
                Delete(j);
            }
        }
    }
}

// Builds a chain from Point, taking at each step a shape that has an end at the current point. The
// list must hold no equal shapes, since IndexOfShape treats an equal one as already used.
void TgShapeList::SetStartPoint(const TgPoint& Point)
{
    TgPoint p = Point;
    TgShapeList chain;
    while (chain.Count() < Count()) {
        IgShapePtr chosen;
        for (const IgShapePtr& shape : FList) {
            if (chain.IndexOfShape(shape) >= 0) {
                continue;
            }
            if (!shape->Pt1().Equals(p) && !shape->Pt2().Equals(p)) {
                continue;
            }
            // Turned so that the shape starts at the current point; its Pt2 is then the far end
            // compared below and the next point of the chain.
            if (shape->Pt2().Equals(p)) {
                shape->Turn();
            }
            // Where several shapes leave the same point, the one whose far end has the greatest Y
            // wins: from (0,0), the way to (0,10) is taken before the way to (10,0).
            if (!chosen || shape->Pt2().Y0 > chosen->Pt2().Y0) {
                chosen = shape;
            }
        }
        if (!chosen) {
            break;
        }
        chain.Add(chosen);
        p = chosen->Pt2();
    }
    // The new order is taken over only if the chain used every shape; a broken outline keeps its
    // old order.
    if (chain.Count() == Count()) {
        FList = chain.FList;
    }
}

// Rotates the list to begin with Shape: A, B, C, D started at C becomes C, D, A, B. If no equal
// shape is found, the list is emptied.
void TgShapeList::SetStartShape(const IgShapePtr& Shape, const TgPoint& Point)
{
    const int k = IndexOfShape(Shape);
    if (k < 0) {
        FList.clear();
        return;
    }
    std::vector<IgShapePtr> rotated(FList.begin() + k, FList.end());
    rotated.insert(rotated.end(), FList.begin(), FList.begin() + k);
    for (size_t i = 0; i < rotated.size(); ++i) {
        // Each shape should begin where the one before it ends, and the first at Point. Going
        // forwards matters, because the predecessor's Pt2 is read after its own turn.
        const TgPoint expected = i == 0 ? Point : rotated[i - 1]->Pt2();
        if (!rotated[i]->Pt1().Equals(expected)) {
            rotated[i]->Turn();
        }
    }
    FList = std::move(rotated);
}

bool TgShapeList::LoadFromFile(const QString&)
{
    return false;
}
