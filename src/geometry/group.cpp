// Groups of shapes: the answer of a common part in several separate pieces. A group
// holds its own copies of its parts and never a group: added groups are flattened.
#include <cmath>

#include "geometry/shape_list.h"
#include "geometry/shapes.h"

namespace {

// The noreturn attribute lets members with a result end in this call without a return statement.
// The error names the method, and callers can catch it as EGeometryError.
[[noreturn]] void NotImplemented(const char* method)
{
    throw EGeometryError(QStringLiteral("Метод TgGroup.%1 не реализован!").arg(QLatin1String(method)));
}

} // namespace

TgGroup::TgGroup()
    : FParts(std::make_unique<TgShapeList>())
{
}

// Defined here, where shape_list.h makes TgShapeList a complete type, which the owning pointer
// needs in order to delete it.
TgGroup::~TgGroup() = default;

// A group is taken apart recursively, so nested groups also end up as single parts, and the answer
// is −1 because there is no one index to give. An empty group adds nothing. aPart must not be
// null, since it is cloned without a test.
int TgGroup::AddPart(const IgShapePtr& aPart)
{
    if (auto group = std::dynamic_pointer_cast<IgGroup>(aPart)) {
        for (int i = 0; i < group->Count(); ++i) {
            AddPart(group->Parts(i));
        }
        return -1;
    }
    return FParts->Add(aPart->Clone());
}

void TgGroup::InsertPart(int Index, const IgShapePtr& aPart)
{
    if (auto group = std::dynamic_pointer_cast<IgGroup>(aPart)) {
        // Going backwards while inserting at the same Index keeps the order of the parts: putting
        // [a, b] at 1 into [x, y] gives [x, b, y] and then [x, a, b, y].
        for (int i = group->Count() - 1; i >= 0; --i) {
            InsertPart(Index, group->Parts(i));
        }
        return;
    }
    FParts->Insert(Index, aPart->Clone());
}

void TgGroup::Clear()
{
    FParts->Clear();
}

int TgGroup::Count() const
{
    return FParts->Count();
}

void TgGroup::DeletePart(int Index)
{
    FParts->Delete(Index);
}

IgShapePtr TgGroup::Parts(int Index) const
{
    return FParts->Items(Index);
}

void TgGroup::SetParts(int Index, const IgShapePtr& Value)
{
    FParts->SetItems(Index, Value);
}

TgRect TgGroup::BoundRect() const
{
    if (Count() == 0) {
        return ZeroRect;
    }
    // The first part's box is the start value. Starting from ZeroRect would pull the origin into
    // the result: a part spanning 100 … 200 would be reported as 0 … 200.
    TgRect rect = Parts(0)->BoundRect();
    for (int i = 1; i < Count(); ++i) {
        rect.Union(Parts(i)->BoundRect());
    }
    return rect;
}

IgShapePtr TgGroup::Clone() const
{
    auto copy = std::make_shared<TgGroup>();
    for (const IgShapePtr& part : *FParts) {
        // AddPart makes the clone, so the copy gets parts of its own without cloning them here.
        copy->AddPart(part);
    }
    copy->SetData(FData);
    return copy;
}

bool TgGroup::ConnectTo(const IgShapePtr&)
{
    NotImplemented("ConnectTo");
}

// The result is null when nothing remains, which callers must expect, and the group itself when
// there is nothing to take away. Otherwise the work is done on a separate list, so that FParts
// keeps its entries.
IgShapePtr TgGroup::Difference(const IgShapePtr& Shape)
{
    if (!Shape) {
        return Self();
    }
    if (IsEqual(Shape) || IsBelongTo(Shape)) {
        return nullptr;
    }
    // This comes after the test above, so a group whose parts all belong to the endless line still
    // gives null; any other group is returned whole.
    if (Shape->ShapeId() == shEndlessLine) {
        return Self();
    }
    TgShapeList rest;
    rest.AddShapes(FParts.get(), false);
    if (Shape->ShapeId() == shGroup) {
        rest.Difference(Shape);
    } else {
        // Going down from the end keeps the indices still to be visited valid when Delete closes a
        // gap. A null difference means that nothing of that part is left.
        for (int i = rest.Count() - 1; i >= 0; --i) {
            const IgShapePtr d = rest.Items(i)->Difference(Shape);
            if (d) {
                rest.SetItems(i, d);
            } else {
                rest.Delete(i);
            }
        }
    }
    if (rest.Count() == 0) {
        return nullptr;
    }
    return rest.GetShape();
}

// Distance may be used only when the answer is true. An empty group leaves it untouched, and when
// no part can give a distance it receives the start value of the search. With parts answering 7,
// nothing and 3, the result is 3.
bool TgGroup::DistanceToPoint(const TgPoint& P, double& Distance) const
{
    if (Count() == 0) {
        return false;
    }
    bool any = false;
    double nearest = 2147483647.0;
    for (const IgShapePtr& part : *FParts) {
        double d = 0;
        if (part->DistanceToPoint(P, d)) {
            any = true;
            nearest = std::fmin(nearest, d);
        }
    }
    Distance = nearest;
    return any;
}

IgGroupPtr TgGroup::Divide(const TgPointList*) const
{
    NotImplemented("Divide");
}

void TgGroup::DoTransform(const TTransform& aTransform)
{
    for (const IgShapePtr& part : *FParts) {
        part->DoTransform(aTransform);
    }
}

IgShapePtr TgGroup::GetCommonPart(const IgShapePtr& WithShape)
{
    TgShapeList found;
    for (const IgShapePtr& part : *FParts) {
        if (IgShapePtr c = part->GetCommonPart(WithShape)) {
            found.Add(c);
        }
    }
    if (found.Count() == 0) {
        return nullptr;
    }
    // A single piece is returned directly, so the caller gets a plain shape and needs no group
    // handling for it.
    if (found.Count() == 1) {
        return found.Items(0);
    }
    return found.GetShape();
}

TgPointList TgGroup::GetPoints()
{
    TgPointList points;
    for (const IgShapePtr& part : *FParts) {
        for (const TgPoint& p : part->GetPoints()) {
            points.Add(p);
        }
    }
    return points;
}

bool TgGroup::IsBelongTo(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    if (Shape->ShapeId() == shGroup) {
        for (const IgShapePtr& part : *FParts) {
            if (Shape->IsBelongTo(part)) {
                return true;
            }
        }
        return false;
    }
    // Without this test the loop below would not run for an empty group, and the group would count
    // as belonging to every single shape.
    if (Count() == 0) {
        return false;
    }
    for (const IgShapePtr& part : *FParts) {
        if (!part->IsBelongTo(Shape)) {
            return false;
        }
    }
    return true;
}

bool TgGroup::IsConnected(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    for (const IgShapePtr& part : *FParts) {
        // For two groups the roles are swapped: Shape receives one part at a time and runs its own
        // loop over its parts, so that in the end single shapes are compared in pairs. IsIntersect
        // and IsIntersect2 do the same.
        if (Shape->ShapeId() == shGroup ? Shape->IsConnected(part) : part->IsConnected(Shape)) {
            return true;
        }
    }
    return false;
}

// The order of the parts does not matter, because each one is looked up in the whole list: [a, b]
// equals [b, a]. Null or a shape that is no group fails the cast and gives false; two empty groups
// are equal.
bool TgGroup::IsEqual(const IgShapePtr& Shape) const
{
    const auto other = std::dynamic_pointer_cast<IgGroup>(Shape);
    if (!other || other->Count() != Count()) {
        return false;
    }
    for (int i = 0; i < other->Count(); ++i) {
        if (FParts->IndexOfShape(other->Parts(i)) < 0) {
            return false;
        }
    }
    return true;
}

bool TgGroup::IsIntersect(const IgShapePtr& Shape, TgPointList* Points)
{
    if (!Shape) {
        return false;
    }
    if (Shape->ShapeId() == shGroup) {
        // Every part is offered, so Points collects every crossing.
        bool any = false;
        for (const IgShapePtr& part : *FParts) {
            // The call must stay to the left of the ||. The other way round, the first hit would
            // short-circuit the rest and their crossings would never reach Points.
            any = Shape->IsIntersect(part, Points) || any;
        }
        return any;
    }
    for (const IgShapePtr& part : *FParts) {
        // The first part that meets Shape ends the search, so the parts after it add nothing to
        // Points.
        if (part->IsIntersect(Shape, Points)) {
            return true;
        }
    }
    return false;
}

bool TgGroup::IsIntersect2(const IgShapePtr& Shape)
{
    if (!Shape) {
        return false;
    }
    for (const IgShapePtr& part : *FParts) {
        if (Shape->ShapeId() == shGroup ? Shape->IsIntersect2(part) : part->IsIntersect2(Shape)) {
            return true;
        }
    }
    return false;
}

bool TgGroup::IsPointOn(const TgPoint& Pt) const
{
    for (const IgShapePtr& part : *FParts) {
        if (part->IsPointOn(Pt)) {
            return true;
        }
    }
    return false;
}

bool TgGroup::IsParallel(const IgShapePtr&)
{
    NotImplemented("IsParallel");
}

bool TgGroup::IsShapeInside(const IgShapePtr& Shape)
{
    return FParts->IsShapeInside(Shape);
}

IgShapePtr TgGroup::Join(const IgShapePtr&)
{
    NotImplemented("Join");
}

// A plain sum over the parts: stretches where parts overlap count once for each part, and an empty
// group has length 0.
double TgGroup::Length() const
{
    double sum = 0;
    for (const IgShapePtr& part : *FParts) {
        sum += part->Length();
    }
    return sum;
}

double TgGroup::Length2D() const
{
    double sum = 0;
    for (const IgShapePtr& part : *FParts) {
        sum += part->Length2D();
    }
    return sum;
}

// Unlike the end points, this does not throw; callers must test the result with IsValid.
TgPoint TgGroup::MiddlePoint() const
{
    return InvalidPoint;
}

// Picks the closest of the parts' own projections, measured in the plane; on a tie the earlier
// part wins. If no part offers one, P comes back unchanged, so a result equal to P does not prove
// that P lies on the group.
TgPoint TgGroup::ProjectPoint(const TgPoint& P) const
{
    TgPoint nearest = P;
    double best = 0;
    bool first = true;
    for (const IgShapePtr& part : *FParts) {
        const TgPoint q = part->ProjectPoint(P);
        // A part without a line (a degenerate segment) has no projection to offer.
        if (!q.IsValid()) {
            continue;
        }
        const double d = P.Distance(q);
        // The flag is needed because best starts at 0, and no distance is below that: without it
        // no projection would ever be accepted.
        if (first || d < best) {
            nearest = q;
            best = d;
            first = false;
        }
    }
    return nearest;
}

// Each part is turned in place, while the order of the parts in the list stays the same.
void TgGroup::Turn()
{
    for (const IgShapePtr& part : *FParts) {
        part->Turn();
    }
}

// Reading or setting either end point of a group throws, so code holding a general IgShapePtr must
// rule out a group before it asks for them.
TgPoint TgGroup::Pt1() const
{
    NotImplemented("GetPt1");
}

TgPoint TgGroup::Pt2() const
{
    NotImplemented("GetPt2");
}

void TgGroup::SetPt1(const TgPoint&)
{
    NotImplemented("SetPt1");
}

void TgGroup::SetPt2(const TgPoint&)
{
    NotImplemented("SetPt2");
}
