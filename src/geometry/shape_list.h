#pragma once
// An ordered list of shared shapes. Holding a shape keeps it alive; Add, Items and
// Extract hand out the same objects, GetShape, CloneTo and AddShapes with DoClone make
// copies. An index outside the list raises std::out_of_range.

#include <vector>

#include "geometry/shapes.h"

class TgShapeList {
public:
    TgShapeList() = default;
    virtual ~TgShapeList() = default;

    virtual int Add(const IgShapePtr& Shape);
    IgShapePtr Items(int Index) const;
    void SetItems(int Index, const IgShapePtr& Value);
    int Count() const { return static_cast<int>(FList.size()); }
    void Clear() { FList.clear(); }
    void Delete(int Index);
    void Insert(int Index, const IgShapePtr& Shape);
    IgShapePtr Extract(int Index);
    // Removes the first item that is the very same object.
    void Remove(const IgShapePtr& Shp);
    IgShapePtr First() const;
    IgShapePtr Last() const;
    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

    // The only item's clone, else a new group of clones of all items (groups flattened).
    IgShapePtr GetShape() const;
    // nullptr for an empty list, the only item itself (no copy), else GetShape.
    IgShapePtr AsShape() const;
    // First index whose item IsEqual Shape (geometric equality); −1.
    int IndexOfShape(const IgShapePtr& Shape) const;
    void AddShapes(const TgShapeList* Shapes, bool DoClone);
    void CloneTo(TgShapeList& List) const;
    // Replaces every group by its parts, nested groups included.
    void ExpandGroups();
    // Merges shapes that continue each other.
    void Concate(bool ConsiderHeight, bool ConsiderData);
    // Removes the shapes of ShpLst (or Shp) from this list.
    void Difference(const TgShapeList* ShpLst);
    void Difference(const IgShapePtr& Shp);
    void DoTransform(const TTransform& aTransform);
    TgRect Bounds() const;
    int FindPoint(const TgPoint& aPt, int StartFrom) const;
    // The outline as a polygon, repeated points dropped.
    TgPointList GetPoly() const;
    bool IsIntersect(const IgShapePtr& Shape) const;
    // Even-odd rule on GetPoly.
    bool IsPointInside(const TgPoint& aPoint) const;
    bool IsPointOn(const TgPoint& aPoint) const;
    bool IsShapeInside(const IgShapePtr& Shape) const;
    bool IsShapesInside(const TgShapeList& Shapes) const;
    void RemoveDuplicates();
    // Orders the shapes into one chain that starts at Point.
    void SetStartPoint(const TgPoint& Point);
    void SetStartShape(const IgShapePtr& Shape, const TgPoint& Point);
    // Nothing is read from files: always false.
    bool LoadFromFile(const QString& aFileName);

private:
    std::vector<IgShapePtr> FList;
};
