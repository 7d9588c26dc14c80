#pragma once
// The source-data report: the project's floors, their rooms, the rooms' enclosures
// with their openings ("frxFloor", "frxRoom", "frxFencing", "frxFenFencing"), the four
// floor-zone sets that never have rows ("frxZona1".."frxZona4"), the fifteen rows of
// building and climate data of the general page ("cross1": "Label", "Value") and the
// title variables. Everything reads the model live; nothing is written back.

#include <QString>
#include <QStringList>

#include <memory>

#include "platform/report/report_document.h"
#include "platform/report/report_source.h"

class TZorvan_Obj;
class TEtaj;
class TPomeshenie;
class TOgragdenie;

class TSourceFloorDataSet : public zorvan::IReportDataSet {
public:
    explicit TSourceFloorDataSet(TZorvan_Obj& aProject)
        : m_project(aProject)
    {
    }
    QString Name() const override { return QStringLiteral("frxFloor"); }
    QStringList Fields() const override;
    void First() override { m_recNo = 0; }
    void Next() override;
    bool Eof() const override;
    std::optional<QVariant> Value(const QString& aField) const override;
    TEtaj* Current() const;

private:
    TZorvan_Obj& m_project;
    int m_recNo = 0;
};

class TSourceRoomDataSet : public zorvan::IReportDataSet {
public:
    explicit TSourceRoomDataSet(const TSourceFloorDataSet& aFloors)
        : m_floors(aFloors)
    {
    }
    QString Name() const override { return QStringLiteral("frxRoom"); }
    QStringList Fields() const override;
    void First() override { m_recNo = 0; }
    void Next() override;
    bool Eof() const override;
    std::optional<QVariant> Value(const QString& aField) const override;
    TPomeshenie* Current() const;

private:
    const TSourceFloorDataSet& m_floors;
    int m_recNo = 0;
};

// The enclosures of the current room, or (aOpenings) the openings of the current
// enclosure, which give one empty record when the enclosure has none.
class TSourceFencingDataSet : public zorvan::IReportDataSet {
public:
    TSourceFencingDataSet(const TSourceRoomDataSet& aRooms)
        : m_rooms(&aRooms)
    {
    }
    TSourceFencingDataSet(const TSourceFencingDataSet& aOwners)
        : m_owners(&aOwners)
    {
    }
    QString Name() const override { return m_owners ? QStringLiteral("frxFenFencing") : QStringLiteral("frxFencing"); }
    QStringList Fields() const override;
    void First() override { m_recNo = 0; }
    void Next() override;
    bool Eof() const override;
    std::optional<QVariant> Value(const QString& aField) const override;
    TOgragdenie* Current() const;

private:
    int count() const;
    const TSourceRoomDataSet* m_rooms = nullptr;
    const TSourceFencingDataSet* m_owners = nullptr;
    int m_recNo = 0;
};

// The fifteen rows of building and climate data: caption, value as the general page
// shows it.
QList<QPair<QString, QString>> SourceDataTable(TZorvan_Obj& aProject);

// Everything the template gets, children after their parents.
class TSourceReportData {
public:
    explicit TSourceReportData(TZorvan_Obj& aProject);
    // Fills a source: the data sets and the variables "ProjectFile", "ProjectPath",
    // "ProgramDate", "Company" and "Logo".
    void Fill(zorvan::ReportSource& aSource);

private:
    TZorvan_Obj& m_project;
    std::shared_ptr<TSourceFloorDataSet> m_floors;
    std::shared_ptr<TSourceRoomDataSet> m_rooms;
    std::shared_ptr<TSourceFencingDataSet> m_fencing;
    std::shared_ptr<TSourceFencingDataSet> m_openings;
};

inline const QString kSourceDataReportName = QStringLiteral("Исходные данные");

// Renders the report from the template "Исходные данные.html" of the base folders
// (aFolders; empty: the user's, the installed and the program's "Base").
zorvan::PreparedReport PrepareSourceDataReport(TZorvan_Obj& aProject, const QStringList& aFolders = {});
