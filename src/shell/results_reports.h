#pragma once
// What the results window hands its reports: the data sets "UDSFloor" (the floors of
// the building), "UDSRoom" (the rooms of the current floor) and "UDSOgr" (the
// enclosures of the current room), whose field names compare without regard to case,
// and the one-row data set "AppInfo" (program, project and climate values), whose
// names compare exactly. They only read the building result.
//
// A nested data set follows its parent: it is at its end when its parent is, and
// otherwise when its record number reaches the parent's number of items.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

#include "model/model_interfaces.h"
#include "platform/report/report_document.h"
#include "platform/report/report_source.h"

class TRezFloorDataSet : public zorvan::IReportDataSet {
public:
    explicit TRezFloorDataSet(std::shared_ptr<IОбшиеРезультатыЗдание> aResult);

    QString Name() const override { return QStringLiteral("UDSFloor"); }
    QStringList Fields() const override;
    void First() override { FRecNo = 0; }
    void Next() override;
    bool Eof() const override;
    std::optional<QVariant> Value(const QString& aField) const override;

    // The floor of the current record; nullptr at the end.
    std::shared_ptr<IОбшиеРезультатыЭтаж> Current() const;

private:
    std::shared_ptr<IОбшиеРезультатыЗдание> FResult;
    int FRecNo = 0;
};

class TRezRoomDataSet : public zorvan::IReportDataSet {
public:
    explicit TRezRoomDataSet(const TRezFloorDataSet& aFloors)
        : FFloors(aFloors)
    {
    }

    QString Name() const override { return QStringLiteral("UDSRoom"); }
    QStringList Fields() const override;
    void First() override { FRecNo = 0; }
    void Next() override;
    bool Eof() const override;
    std::optional<QVariant> Value(const QString& aField) const override;

    std::shared_ptr<IОбшиеРезультатыПом> Current() const;

private:
    const TRezFloorDataSet& FFloors;
    int FRecNo = 0;
};

class TRezOgrDataSet : public zorvan::IReportDataSet {
public:
    explicit TRezOgrDataSet(const TRezRoomDataSet& aRooms)
        : FRooms(aRooms)
    {
    }

    QString Name() const override { return QStringLiteral("UDSOgr"); }
    QStringList Fields() const override;
    void First() override { FRecNo = 0; }
    void Next() override;
    bool Eof() const override;
    std::optional<QVariant> Value(const QString& aField) const override;

    std::shared_ptr<IРезТрансмПотерьОгражд> Current() const;

private:
    const TRezRoomDataSet& FRooms;
    int FRecNo = 0;
};

// The program file whose name, date and version "AppInfo" gives.
struct TRezProgramFile {
    QString path;
    QString version;
};
// The running program and its version.
TRezProgramFile CurrentProgramFile();

class TRezAppInfoDataSet : public zorvan::IReportDataSet {
public:
    TRezAppInfoDataSet(std::shared_ptr<IОбшиеРезультатыЗдание> aResult, TRezProgramFile aProgram);

    QString Name() const override { return QStringLiteral("AppInfo"); }
    QStringList Fields() const override;
    void First() override { FRecNo = 0; }
    void Next() override;
    bool Eof() const override { return FRecNo > 0; }
    std::optional<QVariant> Value(const QString& aField) const override;

private:
    std::shared_ptr<IОбшиеРезультатыЗдание> FResult;
    TRezProgramFile FProgram;
    int FRecNo = 0;
};

// The four data sets of one building result, children after their parents; the
// floor, room and enclosure sets refer to each other, so they live together.
class TRezReportData {
public:
    TRezReportData(std::shared_ptr<IОбшиеРезультатыЗдание> aResult, TRezProgramFile aProgram);
    TRezReportData(const TRezReportData&) = delete;
    TRezReportData& operator=(const TRezReportData&) = delete;

    // Handed to a report source; each shares ownership of this object.
    std::shared_ptr<TRezFloorDataSet> Floors();
    std::shared_ptr<TRezRoomDataSet> Rooms();
    std::shared_ptr<TRezOgrDataSet> Enclosures();
    std::shared_ptr<TRezAppInfoDataSet> AppInfo();

    static std::shared_ptr<TRezReportData> Make(
        std::shared_ptr<IОбшиеРезультатыЗдание> aResult, TRezProgramFile aProgram = CurrentProgramFile());
    // A report source holding the four data sets under the names the templates use.
    zorvan::ReportSource Source();

private:
    std::weak_ptr<TRezReportData> m_self;
    TRezFloorDataSet m_floors;
    TRezRoomDataSet m_rooms;
    TRezOgrDataSet m_enclosures;
    TRezAppInfoDataSet m_appInfo;
};

class TfrmRezLogic;

// Renders report aNumber (0..3) over the logic's result: its template from the base
// folders, the data sets of the result, its title and author; the outcome tells a
// missing template. Throws zorvan::ReportTemplateError for a faulty template.
zorvan::PreparedReport PrepareResultsReport(
    const TfrmRezLogic& aLogic, int aNumber, const zorvan::ReportProgress& aProgress = {});
