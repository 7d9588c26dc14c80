#pragma once
// A three-level source in the shape the program feeds its reports: floors, the rooms
// of the current floor, the enclosures of the current room, and a one-row information
// set. Rows are plain maps; a field missing from a row's map has no value.

#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

#include "platform/report/report_source.h"

namespace zorvan::test {

// A data set whose rows depend on its parent's current row.
class FakeDataSet : public IReportDataSet {
public:
    using Rows = std::function<const std::vector<QVariantMap>*()>;

    FakeDataSet(QString name, QStringList fields, Rows rows)
        : m_name(std::move(name))
        , m_fields(std::move(fields))
        , m_rowsOf(std::move(rows))
    {
    }

    QString Name() const override { return m_name; }
    QStringList Fields() const override { return m_fields; }
    void First() override
    {
        ++firstCalls;
        m_rows = m_rowsOf();
        m_index = 0;
    }
    void Next() override
    {
        if (!Eof())
            ++m_index;
    }
    bool Eof() const override { return !m_rows || m_index >= m_rows->size(); }
    std::optional<QVariant> Value(const QString& field) const override
    {
        if (Eof())
            return std::nullopt;
        const QVariantMap& row = (*m_rows)[m_index];
        const auto found = row.constFind(field);
        if (found == row.constEnd())
            return std::nullopt;
        return *found;
    }

    std::size_t Index() const { return m_index; }

    int firstCalls = 0;

private:
    QString m_name;
    QStringList m_fields;
    Rows m_rowsOf;
    const std::vector<QVariantMap>* m_rows = nullptr;
    std::size_t m_index = 0;
};

struct FakeBuilding {
    std::vector<QVariantMap> floors;
    std::vector<std::vector<QVariantMap>> rooms; // per floor
    std::vector<std::vector<std::vector<QVariantMap>>> enclosures; // per floor, per room
    QVariantMap appInfo;
};

inline const QStringList kFloorFields {"Num", "Otmetka", "SumF", "SumPotInf", "SumPotTrans", "Rem", "Itog",
    "TeploPotZad", "PoteriAdditional", "ParB", "Telopost", "RasRas"};
inline const QStringList kRoomFields {"Nomer", "Pomesh", "Temp", "Tip", "TipName", "PoteriAdditional", "ParB",
    "Telopost", "RasRas", "SumF", "SumPotInf", "SumPotVent", "SumPotTrans", "TeploPotZad", "Rem"};
inline const QStringList kEnclosureFields {"NameA", "RazAA", "RazAB", "RasAPl", "RasAOr", "RasAPopr", "RasAVis",
    "RasARo", "RasARu", "RasANadOr", "RasAInfB", "RasAVis4", "RasApotB", "RasAInfA", "RasApotA"};
inline const QStringList kAppInfoFields {"Logo", "CompanyName", "EXEDate", "EXEVer", "ZorvanShifr", "ZorvanPath",
    "klmGorValue", "klmSkorvetra", "klmOtopper", "klmTempOtpPer", "klmTempB", "klmTempLet", "klmOtnvlazim",
    "klmOtnvlalet", "klmRem", "OtnoshPolaPoter", "ItogTeploPotZad", "ItogPoteriAdditional", "ItogParB", "ItogTelopost",
    "ItogRasRas"};

// The data sets over `building` (which must outlive the source), with the case rules
// the program uses: the three levels ignore case, the information set does not.
struct FakeSource {
    explicit FakeSource(const FakeBuilding& building)
    {
        floors = std::make_shared<FakeDataSet>("UDSFloor", kFloorFields, [&building] { return &building.floors; });
        auto* floorSet = floors.get();
        rooms = std::make_shared<FakeDataSet>("UDSRoom", kRoomFields,
            [&building, floorSet] { return floorSet->Eof() ? nullptr : &building.rooms.at(floorSet->Index()); });
        auto* roomSet = rooms.get();
        enclosures = std::make_shared<FakeDataSet>("UDSOgr", kEnclosureFields, [&building, floorSet, roomSet] {
            return roomSet->Eof() ? nullptr : &building.enclosures.at(floorSet->Index()).at(roomSet->Index());
        });
        auto info = std::make_shared<ReportTableDataSet>("AppInfo", kAppInfoFields);
        QVariantList row;
        for (const QString& field : kAppInfoFields)
            row.push_back(building.appInfo.value(field));
        info->AddRow(row);

        source.AddDataSet(floors, ReportNameCase::IgnoreCase);
        source.AddDataSet(rooms, ReportNameCase::IgnoreCase);
        source.AddDataSet(enclosures, ReportNameCase::IgnoreCase);
        source.AddDataSet(info, ReportNameCase::Exact);
    }

    ReportSource source;
    std::shared_ptr<FakeDataSet> floors;
    std::shared_ptr<FakeDataSet> rooms;
    std::shared_ptr<FakeDataSet> enclosures;
};

} // namespace zorvan::test
