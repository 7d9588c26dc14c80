// The whole project as one XML text (undo snapshots), as file bytes in a stream, and
// the element writers lent through IZorvanXML.
#include <QBuffer>
#include <QRegularExpression>

#include "project_file_support.h"
#include "storage/project_text.h"
#include "support/building_fixture.h"

namespace {

using namespace zorvan::test;

QByteArray GoldenXml()
{
    return ReadAll(FixturePath(QStringLiteral("project_golden.xml")));
}

// Takes the text by value, so the caller's copy stays whole. The pattern stops at the closing
// quote and takes the space in front along, so ` a="1" filedate="x" b="2"` becomes ` a="1" b="2"`.
QString WithoutFileDate(QString aText)
{
    return aText.remove(QRegularExpression(QStringLiteral(" filedate=\"[^\"]*\"")));
}

// The serialised form of one element, for comparing subtrees.
QByteArray Rendered(const pugi::xml_node& aNode)
{
    // The node is cloned into a document of its own, so the result doesn't depend on its parent or
    // siblings. A null node renders as an empty document, so two missing elements would compare
    // equal; callers have to check that the nodes exist.
    pugi::xml_document document;
    document.append_copy(aNode);
    return zorvan::xml::SaveDocument(document);
}

// Starts each test with the golden fixture written to a file and loaded into the project. The
// codec is installed before the tests save or restore any text.
class ProjectTextTest : public ProjectFileTest {
protected:
    void SetUp() override
    {
        ProjectFileTest::SetUp();
        zorvan::storage::InstallProjectTextCodec();
        load(writeProject(QStringLiteral("golden.zorvan"), GoldenXml()));
        // Tests below take floor 0 without checking for it. A fatal failure here makes GoogleTest
        // skip the test body.
        ASSERT_EQ(project->Этажи().size(), 2u);
    }
};

TEST_F(ProjectTextTest, RestoringTheSavedTextGivesBackEveryStoredValue)
{
    const QString text = project->SaveAsString();
    ASSERT_FALSE(text.isEmpty());

    TZorvan_Obj copy(nullptr, nullptr);
    // Set before restoring, so a name overwritten by the text would show.
    copy.FilePoject = QStringLiteral("other");
    copy.RestoreFromString(text);
    EXPECT_EQ(copy.SaveAsString(), text);
    EXPECT_EQ(copy.FilePoject, QStringLiteral("other")) << "a text carries no file name";
    EXPECT_EQ(copy.FActivePageIndex, project->FActivePageIndex);
    EXPECT_EQ(copy.AllOgragKonstr()->NOgrCount, project->AllOgragKonstr()->NOgrCount);

    // And the same again over the project the text came from.
    project->RestoreFromString(text);
    // The project already held these floors and catalogue entries; content added to the old
    // instead of replacing it would make the text differ.
    EXPECT_EQ(project->SaveAsString(), text);
    EXPECT_EQ(project->FilePoject, QStringLiteral("golden"));
}

TEST_F(ProjectTextTest, TheFixtureHouseSurvivesTheRoundTrip)
{
    BuildingFixture house;
    house.project->FActiveControlName = QStringLiteral("Grid");
    house.project->FAllTreeViewSelectIndex = 5;
    const QString text = house.project->SaveAsString();

    project->RestoreFromString(text);
    EXPECT_EQ(project->SaveAsString(), text);
    EXPECT_EQ(project->FActiveControlName, QStringLiteral("Grid"));
    EXPECT_EQ(project->FAllTreeViewSelectIndex, 5);
    // The check below compares addresses, not contents: a wall still pointing at an equal entry in
    // the catalogue of house would fail it.
    TOgragdenie* wall = EnclosureAt(RoomAt(FloorAt(*project, 0), 0), 0);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->OgragKonstr(), project->AllOgragKonstr()->SeekOgrN(0)) << "bound to the project's own catalogue";
}

TEST_F(ProjectTextTest, TwoTextsOfAnUnchangedProjectDifferAtMostInTheirDate)
{
    const QString first = project->SaveAsString();
    const QString second = project->SaveAsString();
    EXPECT_EQ(WithoutFileDate(first), WithoutFileDate(second));
    // Proves that the pattern really removed something; otherwise the comparison above would no
    // longer be leaving the date out.
    EXPECT_NE(WithoutFileDate(first), first) << "the text carries the date it was made";
    EXPECT_TRUE(first.startsWith(QStringLiteral("<?xml version=\"1.0\"?>")));
}

TEST_F(ProjectTextTest, TheTextIsTheDocumentOfTheFile)
{
    TProjectStorage storage(project.get(), true, nullptr);
    EXPECT_EQ(zorvan::ZlibInflate(storage.SaveToBytes()), storage.GetXML().toUtf8());
}

TEST_F(ProjectTextTest, ATextThatCannotBeReadLeavesTheProjectIntact)
{
    const QString before = project->SaveAsString();
    // Copies the pointers, not the floors. Comparing them later also catches a failed read that
    // rebuilt equal floors at new addresses, which the text alone would not reveal.
    const std::vector<TEtaj*> floors = project->Этажи();
    QString lateFault = before;
    lateFault.replace(QStringLiteral("<Секция Номер=\"2\""), QStringLiteral("<Секция Номер=\"второй\""));
    // If the fixture no longer held the pattern, replace would change nothing and the case would
    // feed in a valid text. The same goes for badRoom.
    ASSERT_NE(lateFault, before);
    QString badRoom = before;
    badRoom.replace(QStringLiteral("TipN=\"2\""), QStringLiteral("TipN=\"жилое\""));
    ASSERT_NE(badRoom, before);

    struct Case {
        const char* what;
        QString text;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"no XML", QStringLiteral("Zorvan project")},
        {"cut in half", before.left(before.size() / 2)},
        {"no project element", QStringLiteral("<?xml version=\"1.0\"?><KELMAR><Other/></KELMAR>")},
        {"unreadable room type", badRoom},
        {"fault in the last element", lateFault},
    };
    // All cases run against the same project, so damage done by one is caught at once and not
    // carried into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(project->RestoreFromString(c.text), EZorvanException);
        EXPECT_EQ(project->Этажи(), floors);
        EXPECT_EQ(project->SaveAsString(), before);

        // A new storage for each case, so the version check below can't be affected by an earlier
        // read.
        TProjectStorage storage(project.get(), true, nullptr);
        EXPECT_THROW(storage.SetXML(c.text), EZorvanException);
        EXPECT_EQ(project->Этажи(), floors);
        EXPECT_EQ(storage.Ver(), TProjectStorage::kCurrentVersion) << "a failed read leaves the version alone";
    }
    EXPECT_EQ(project->FilePoject, QStringLiteral("golden"));
}

TEST_F(ProjectTextTest, SetXmlReadsTheTextAndReportsNothing)
{
    const QString text = project->SaveAsString();
    TZorvan_Obj target(protocol, nullptr);
    target.FilePoject = QStringLiteral("keep");
    TProjectStorage storage(&target, false, protocol);
    // Drops whatever was reported before, so the lines checked next can come only from SetXML.
    protocol->lines.clear();
    storage.SetXML(text);
    EXPECT_TRUE(protocol->lines.isEmpty());
    EXPECT_EQ(target.FilePoject, QStringLiteral("keep"));
    EXPECT_EQ(storage.GetXML(), text);

    // The version of the last text read decides the floor-zone form of later blocks.
    storage.SetXML(QStringLiteral("<?xml version=\"1.0\"?><KELMAR><Zorvan ver=\"1\"/></KELMAR>"));
    EXPECT_EQ(storage.Ver(), 1);
    // The second text has no floors, and those of the first are gone: reading replaces the content
    // of the target.
    EXPECT_TRUE(target.Этажи().empty());
}

TEST_F(ProjectTextTest, SaveToStreamAppendsTheBytesOfAFile)
{
    QByteArray held("earlier data");
    QBuffer buffer(&held);
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    // Opening in ReadWrite mode leaves the position at 0, where writing would overwrite the
    // existing bytes.
    buffer.seek(held.size());

    TProjectStorage storage(project.get(), false, nullptr);
    storage.SaveToStream(buffer);
    ASSERT_TRUE(held.startsWith("earlier data"));
    // "earlier data" is 12 bytes long, so the project's bytes begin at offset 12. The buffer
    // writes straight into held, which therefore shows them without a further read.
    const QByteArray appended = held.mid(12);
    EXPECT_EQ(zorvan::ZlibInflate(appended), storage.GetXML().toUtf8());

    // And Load reads them back as a file.
    const QString path = file(QStringLiteral("from_stream.zorvan"));
    ASSERT_TRUE(WriteAll(path, appended));
    TZorvan_Obj reopened(nullptr, nullptr);
    TProjectStorage::ЗагрузитьФайл(path, &reopened, nullptr);
    EXPECT_EQ(zorvan::storage::ProjectToText(reopened), project->SaveAsString());
}

TEST_F(ProjectTextTest, ElementWritersThroughTheInterfaceWriteWhatTheFileHolds)
{
    auto storage = std::make_shared<TProjectStorage>(project.get(), false, nullptr);
    // Both pointers share one object: SaveToXML is called on the class, the element writers
    // through the interface.
    const std::shared_ptr<IZorvanXML> xml = storage;
    pugi::xml_document file;
    storage->SaveToXML(*project, file);
    const pugi::xml_node zorvan = file.document_element().child("Zorvan");
    const pugi::xml_node fileFloor = zorvan.child("data").child("Etaj");
    const pugi::xml_node fileRoom = fileFloor.child("Pomeshenie");
    const pugi::xml_node fileEnclosure = fileRoom.child("Ogragdenie");
    // A child of a null node is null again, so this one check covers the floor and the room above
    // it too.
    ASSERT_TRUE(fileEnclosure);

    TEtaj* floor = FloorAt(*project, 0);
    TPomeshenie* room = RoomAt(floor, 0);
    TOgragdenie* enclosure = EnclosureAt(room, 0);
    pugi::xml_document block;
    pugi::xml_node root = block.append_child("Block");
    xml->SaveEtajToXML(root, *floor);
    xml->SavePomeshenieToXML(root, *room);
    xml->SaveOgragdenieToXML(root, *enclosure);
    // Unlike the three writers above, which add their own element to root, this one fills an
    // element the caller has made.
    pugi::xml_node catalogue = root.append_child("dataOGR");
    xml->SaveDataOgrToXML(catalogue, *project->AllOgragKonstr());

    // Walks the siblings in the order they were written: floor, room, enclosure, catalogue.
    // Reordering the calls above means reordering these checks.
    pugi::xml_node written = root.first_child();
    EXPECT_EQ(Rendered(written), Rendered(fileFloor));
    written = written.next_sibling();
    EXPECT_EQ(Rendered(written), Rendered(fileRoom));
    written = written.next_sibling();
    EXPECT_EQ(Rendered(written), Rendered(fileEnclosure));
    written = written.next_sibling();
    EXPECT_EQ(Rendered(written), Rendered(zorvan.child("dataOGR")));

    // Read back through the interface: a room into a fresh floor of another project.
    TZorvan_Obj other(nullptr, nullptr);
    // The catalogue is filled first because the room is then read against it. The readers take
    // their targets as arguments, so a storage made for one project can fill another.
    xml->LoadDataOgrToXML(catalogue, *other.AllOgragKonstr());
    TPomeshenie* pasted = other.ДобавитьЭтаж()->СоздатьПомещение();
    // child looks only at direct children of root, so this finds the room written on its own, not
    // the one nested in the floor.
    xml->LoadPomeshenieFromXML(root.child("Pomeshenie"), *pasted, other.AllOgragKonstr());
    pugi::xml_document again;
    pugi::xml_node againRoot = again.append_child("Block");
    xml->SavePomeshenieToXML(againRoot, *pasted);
    // Compared with the room in the file, not with the block, so a loss in either writing or
    // reading shows.
    EXPECT_EQ(Rendered(againRoot.first_child()), Rendered(fileRoom));
}

} // namespace
