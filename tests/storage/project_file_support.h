/*
 * Gives the project-file tests a ready project, a folder to write in, and short routes between XML
 * text, compressed files and the loaded model. A test can write XML with writeProject, read it
 * with load and reach into the result with the free lookup functions at the end; save followed by
 * inflated goes the other way. The project, load and save are handed the same protocol object, so
 * one place shows what was recorded.
 */
#pragma once
// What the project-file tests share: a temporary folder, a protocol that records what
// the storage reports, the Russian date format the program runs with, the fixture
// folder, and a few ways to look at a project.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

#include "model/constructions.h"
#include "model/doubles.h"
#include "model/elements.h"
#include "model/project.h"
#include "model/sections.h"
#include "platform/zlib_stream.h"
#include "storage/project_storage.h"
#include "support/temp_env.h"

// GoogleTest looks for PrintTo in the argument's own namespace, and QString is a global type, so
// this overload has to stay outside zorvan::test.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zorvan::test {

// The folder of the hand-made files the tests read.
inline QString FixturePath(const QString& name)
{
    return QStringLiteral(ZORVAN_TEST_FIXTURES_DIR "/") + name;
}

// An empty result means either an empty file or one that could not be opened.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class ProjectFileTest : public IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // The base goes first because the folder is made under its tempRoot.
        IsolatedEnvironment::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        protocol = std::make_shared<RecordingProtocol>();
        project = std::make_unique<TZorvan_Obj>(protocol, nullptr);
        folder = tempRoot.path() + QStringLiteral("/projects");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process and would otherwise leak into later
        // tests.
        QLocale::setDefault(m_locale);
        IsolatedEnvironment::TearDown();
    }

    QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // A project file holding the XML text as it is.
    QString writeProject(const QString& name, const QByteArray& xmlText)
    {
        const QString path = file(name);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteAll(path, ZlibCompress(xmlText)));
        return path;
    }

    void load(const QString& path) { TProjectStorage::ЗагрузитьФайл(path, project.get(), protocol); }

    void save(const QString& path)
    {
        TProjectStorage storage(project.get(), false, protocol);
        storage.Save(path);
    }

    // The XML a saved file holds.
    static QByteArray inflated(const QString& path) { return ZlibInflate(ReadAll(path)); }

    std::shared_ptr<RecordingProtocol> protocol;
    std::unique_ptr<TZorvan_Obj> project;
    QString folder;

private:
    QLocale m_locale;
};

inline TEtaj* FloorAt(TZorvan& project, size_t index)
{
    // A missing index gives null, and the next three lookups pass null on, so nested calls need
    // one check at the end.
    const std::vector<TEtaj*> floors = project.Этажи();
    return index < floors.size() ? floors[index] : nullptr;
}

inline TPomeshenie* RoomAt(TEtaj* floor, size_t index)
{
    if (!floor)
        return nullptr;
    const std::vector<TPomeshenie*> rooms = floor->Помещения();
    return index < rooms.size() ? rooms[index] : nullptr;
}

inline TOgragdenie* EnclosureAt(TPomeshenie* room, size_t index)
{
    if (!room)
        return nullptr;
    const std::vector<TOgragdenie*> enclosures = room->Ограждения();
    return index < enclosures.size() ? enclosures[index] : nullptr;
}

inline TOgragdenie* OpeningAt(TOgragdenie* enclosure, size_t index)
{
    if (!enclosure)
        return nullptr;
    const std::vector<TOgragdenie*> openings = enclosure->Проемы();
    return index < openings.size() ? openings[index] : nullptr;
}

} // namespace zorvan::test
