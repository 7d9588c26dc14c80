#pragma once
// A generated building written as a project file, for the benches that open one the
// way the program does.
#include <QFile>
#include <QString>

#include "storage/project_storage.h"
#include "support/synthetic_project.h"

// Writes a building of aFloors × aRoomsPerFloor rooms to aPath; the number of its
// rooms, or -1 when the file could not be written.
inline int WriteSyntheticProjectFile(const QString& aPath, int aFloors, int aRoomsPerFloor)
{
    zorvan::test::SyntheticProject building(aFloors, aRoomsPerFloor);
    QFile file(aPath);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(TProjectStorage(building.project.get(), false, nullptr).SaveToBytes()) < 0)
        return -1;
    return building.rooms;
}
