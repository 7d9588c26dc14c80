/*
 * Stops an import by exception when its totals or its data cannot be right. The counting methods
 * share one helper, each passing its own total, limit and Russian noun for the message.
 */
#include "storage/legacy/import_limits.h"

#include "model/exception.h"

namespace zorvan::storage::legacy {

namespace {

void count(int& aCount, int aLimit, const char* aWhat)
{
    // The total is raised before the test, so the 10,000th floor passes and the 10,001st throws.
    if (++aCount > aLimit)
        throw EZorvanException(QStringLiteral("в файле больше %1 %2 — столько не бывает в настоящем проекте, файл "
                                              "повреждён. Откройте исходную копию файла.")
                                   .arg(aLimit)
                                   .arg(QString::fromUtf8(aWhat)));
}

} // namespace

void TImportCounts::Floor()
{
    count(m_floors, kMaxFloors, "этажей");
}

void TImportCounts::Room()
{
    count(m_rooms, kMaxRooms, "помещений");
}

void TImportCounts::Enclosure()
{
    count(m_enclosures, kMaxEnclosures, "ограждений и проёмов");
}

void TImportCounts::Construction()
{
    count(m_constructions, kMaxConstructions, "конструкций");
}

void Damaged(const QString& aReason)
{
    throw EZorvanException(QStringLiteral("файл повреждён: %1. Откройте исходную копию файла.").arg(aReason));
}

} // namespace zorvan::storage::legacy
