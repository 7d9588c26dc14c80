// Copy and paste of floors, rooms and enclosures through the clipboard and block files:
// every target, the binding of pasted constructions to the target catalogue, and
// damaged or oversized blocks that must leave the project as it was.
#include <QRegularExpression>

#include <array>

#include "model/editing.h"
#include "model/exception.h"
#include "model/paths.h"
#include "platform/settings_values.h"
#include "platform/xml.h"
#include "project_file_support.h"
#include "storage/clipboard.h"
#include "storage/project_text.h"
#include "support/building_fixture.h"
#include "support/scripted_block_dialogs.h"
#include "support/small_disk.h"
#include "support/special_files.h"

namespace {

using namespace zorvan::test;
using zorvan::storage::TMemoryClipboard;
using zorvan::storage::TScriptedBlockFileDialogs;

QString Snapshot(TZorvan_Obj& aProject)
{
    // The filedate attribute is cut out so that it cannot make two snapshots of an unchanged
    // project differ. The rest of the project text is compared as it stands, which is how the
    // tests below show that a refused paste left nothing behind.
    return zorvan::storage::ProjectToText(aProject).remove(QRegularExpression(QStringLiteral(" filedate=\"[^\"]*\"")));
}

// Every enclosure and opening below a node.
void Enclosures(TZorvanint* aElement, std::vector<TOgragdenie*>& aList)
{
    // Parents come before their children, so a wall is followed at once by its own openings and
    // then by the next wall. The lists of names given to expectBound rely on this order. The
    // starting node itself is not added.
    for (const auto& child : dynamic_cast<TZorvanTreeElement*>(aElement->Element)->Children()) {
        TZorvanint* element = ElementOf(child.get());
        if (auto* enclosure = dynamic_cast<TOgragdenie*>(element))
            aList.push_back(enclosure);
        // The descent also goes into enclosures, because openings hang below the wall they belong
        // to.
        Enclosures(element, aList);
    }
}

// Holds two separate copies of the same building joined by one clipboard and one set of scripted
// dialogs. The copier works on source and the paster on target, so a block has to carry what it
// needs across, and a result that still pointed into the source would show up as a wrong binding.
class ClipboardTest : public IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        zorvan::storage::InstallProjectTextCodec();
        source = std::make_unique<BuildingFixture>();
        target = std::make_unique<BuildingFixture>();
        // Block file names are proposed from the project's file name, so this is where the "Дом"
        // in the expected names comes from.
        source->project->FilePoject = QStringLiteral("/проекты/Дом.zorvan");
        clipboard = std::make_shared<TMemoryClipboard>();
        dialogs = std::make_shared<TScriptedBlockFileDialogs>();
        // The clipboard and dialogs must exist by now, since make hands the current ones to each
        // object it builds.
        copier = make(*source);
        paster = make(*target);
    }

    std::unique_ptr<TClipBoardForZorvan> make(BuildingFixture& aHouse)
    {
        // Each building gets a storage of its own, while the clipboard and dialogs are shared. The
        // result is built on a bare pointer to the project, so a test that replaces a building has
        // to build its copier or paster again.
        auto storage = std::make_shared<TProjectStorage>(aHouse.project.get(), false, nullptr);
        return std::make_unique<TClipBoardForZorvan>(aHouse.project.get(), storage, clipboard, dialogs);
    }

    TAllOgragKonstr& catalogue() { return *target->project->AllOgragKonstr(); }

    // Every enclosure below aElement must be bound to a construction of the target
    // catalogue named as in aNames, in order.
    void expectBound(TZorvanint* aElement, const std::vector<QString>& aNames)
    {
        std::vector<TOgragdenie*> list;
        // Enclosures leaves out its starting node, so an enclosure passed in directly is added
        // here, ahead of its openings.
        if (auto* enclosure = dynamic_cast<TOgragdenie*>(aElement))
            list.push_back(enclosure);
        Enclosures(aElement, list);
        ASSERT_EQ(list.size(), aNames.size());
        for (size_t i = 0; i < list.size(); ++i) {
            TOgragKonstr* konstr = list[i]->OgragKonstr();
            ASSERT_NE(konstr, nullptr) << i;
            EXPECT_EQ(konstr->Name, aNames[i]) << i;
            // Numbers from 9001 up belong to the floor zones, which are kept in the room's own
            // PolOgragKonstr and not in the project catalogue. Looking them up in the catalogue
            // would be the wrong check, so for them the name alone is compared.
            if (konstr->nOgr < 9001) {
                EXPECT_EQ(catalogue().SeekOgrN(list[i]->nOgr()), konstr) << i;
            }
        }
    }

    // The buildings are declared before the copier and paster, so they are destroyed after the
    // objects that were built on their projects.
    std::unique_ptr<BuildingFixture> source;
    std::unique_ptr<BuildingFixture> target;
    std::shared_ptr<TMemoryClipboard> clipboard;
    std::shared_ptr<TScriptedBlockFileDialogs> dialogs;
    std::unique_ptr<TClipBoardForZorvan> copier;
    std::unique_ptr<TClipBoardForZorvan> paster;
};

// Construction names as the building fixture gives them. Source and target start with the same
// ones, which is why a plain paste finds its constructions already in the target catalogue.
const QString kWall = QStringLiteral("Стена наружная кирпичная");
const QString kWindow = QStringLiteral("Окно ПВХ двухкамерное");
const QString kDoor = QStringLiteral("Дверь входная утепленная");
const QString kRoof = QStringLiteral("Покрытие совмещенное");
const QString kZone = QStringLiteral("Пол зона 1");

TEST_F(ClipboardTest, EachCopyReplacesTheBlockAndTheTextLine)
{
    copier->Copy(source->living);
    EXPECT_TRUE(clipboard->HasFormat(TClipBoardForZorvan::kFormatPomeshenie));
    EXPECT_EQ(
        copier->GetNameDataOfClipBoard(), QStringLiteral("В буфере: Zorvan - данные о помещении 101 Жилая комната"));

    // The height has one decimal here and two in the expected line, with a decimal comma: 3.5 is
    // shown as 3,50.
    source->floor2->SetOtmetka(3.5);
    copier->Copy(source->floor2);
    EXPECT_TRUE(clipboard->HasFormat(TClipBoardForZorvan::kFormatEtaj));
    EXPECT_FALSE(clipboard->HasFormat(TClipBoardForZorvan::kFormatPomeshenie));
    EXPECT_EQ(copier->GetNameDataOfClipBoard(), QStringLiteral("В буфере: Zorvan - данные об этаже : 2 отметка: 3,50"));

    copier->Copy(source->livingWindowN);
    EXPECT_TRUE(clipboard->HasFormat(TClipBoardForZorvan::kFormatOgragdenie));
    EXPECT_EQ(copier->GetNameDataOfClipBoard(),
        QStringLiteral("В буфере: Zorvan - данные об ограждении 1 Окно ПВХ двухкамерное (Ro 0,54)"));

    pugi::xml_document document;
    // The block is parsed back to check its root name and its construction section, which has four
    // children although a single window was copied.
    ASSERT_TRUE(copier->LoadData(TClipBoardForZorvan::kFormatOgragdenie, document));
    EXPECT_STREQ(document.document_element().name(), "KELMAR_Zorvan_OGRAGDENIE_DATA");
    EXPECT_EQ(
        std::distance(document.document_element().child("OGR").begin(), document.document_element().child("OGR").end()),
        4);

    // Neither nothing nor a whole project can be copied as a block. Both calls must leave the
    // window from the previous copy on the clipboard.
    copier->Copy(nullptr);
    copier->Copy(source->project.get());
    EXPECT_TRUE(clipboard->HasFormat(TClipBoardForZorvan::kFormatOgragdenie));
}

TEST_F(ClipboardTest, FloorIsAppendedAtTheEndWhateverTheTarget)
{
    copier->Copy(source->floor1);
    const int constructions = catalogue().Count();
    // One copy is pasted three times, with no target, onto a wall of the upper floor and onto the
    // first floor. The target does not matter for a floor, so each paste must end up last. The
    // list type is spelled out because nullptr and the differing pointer types have no common type
    // to deduce.
    for (TZorvanint* where : std::initializer_list<TZorvanint*> {nullptr, target->bedroomWallN, target->floor1}) {
        auto* etaj = dynamic_cast<TEtaj*>(paster->Paste(where));
        ASSERT_NE(etaj, nullptr);
        EXPECT_EQ(target->project->Этажи().back(), etaj);
        ASSERT_EQ(etaj->Помещения().size(), 4u);
        EXPECT_EQ(etaj->Помещения()[0]->name(), QStringLiteral("Жилая комната"));
        // Read in tree order: the first wall, the window in it, the second wall, then the floor
        // zone.
        expectBound(etaj->Помещения()[0], {kWall, kWindow, kWall, kZone});
        expectBound(etaj->Помещения()[2], {kWall, kDoor});
    }
    // Two floors of the building plus three pastes.
    EXPECT_EQ(target->project->Этажи().size(), 5u);
    EXPECT_EQ(catalogue().Count(), constructions); // the same constructions are reused
}

TEST_F(ClipboardTest, RoomGoesIntoTheFloorOfTheTarget)
{
    copier->Copy(source->stair);
    // The copy is numbered as a new room of its floor (the floor number, then three
    // digits counting on from the floor's last room), never with the original's "103".
    const struct {
        TZorvanint* where;
        TEtaj* floor;
        const char* nomer;
    } cases[] {
        {target->floor2, target->floor2, "2002"},
        {target->kitchen, target->floor1, "1005"},
        {target->kitchenWallN, target->floor1, "1006"},
        {target->bedroomWindowN, target->floor2, "2003"},
    };
    for (const auto& [where, floor, nomer] : cases) {
        const size_t before = floor->Помещения().size();
        auto* room = dynamic_cast<TPomeshenie*>(paster->Paste(where));
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(floor->Помещения().size(), before + 1);
        EXPECT_EQ(floor->Помещения().back(), room);
        EXPECT_EQ(room->Nomer(), QString::fromUtf8(nomer));
        EXPECT_EQ(room->ТипДляЭенргопаспорта, QStringLiteral("Технич. помещ. и ЛЛУ"));
        // The stair brings its wall and the door in it, both bound to the target's own
        // constructions.
        expectBound(room, {kWall, kDoor});
    }
}

TEST_F(ClipboardTest, PastedRoomsTakeTheNumberANewRoomWouldTake)
{
    // Each numbering a floor can have; the copies are pasted twice into the floor of the
    // original, and each must take the number a room added by hand would have taken.
    struct Case {
        const char* what;
        bool autoNum;
        bool insertFloor;
        const char* separator;
        int digits;
        std::array<const char*, 2> expected;
    } const cases[] = {
        {"defaults", true, true, "", 3, {"2002", "2003"}},
        {"separator and two digits", true, true, "-", 2, {"2-02", "2-03"}},
        {"without the floor number", true, false, "", 3, {"002", "003"}},
        // A new room has no number then: the copies keep the one the user gave.
        {"numbering by hand", false, true, "", 3, {"201", "201"}},
    };
    copier->Copy(source->bedroom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh building for each case, so that numbers used up by one case do not shift the
        // next. The paster has to be rebuilt with it, because the old one was made for the project
        // that has just been replaced.
        target = std::make_unique<BuildingFixture>();
        paster = make(*target);
        // All four settings are written in each case, so none is left over from the case before.
        // With the separator "-" and two digits, the second room of floor 2 becomes 2-02.
        zorvan::settings::program::АвтонумерацияПомещений.Write(c.autoNum);
        zorvan::settings::program::АвтонумПомВставНомерЭтажа.Write(c.insertFloor);
        zorvan::settings::program::АвтонумПомРаздНомЭтажаНомПом.Write(QString::fromUtf8(c.separator));
        zorvan::settings::program::АвтонумПомЧислоЗнаковВНомПом.Write(c.digits);
        for (const char* expected : c.expected) {
            // Asked before the paste: once the copy is in the floor, the rule already gives the
            // number after it.
            const QString byRule = target->floor2->СледующийНомерПомещения();
            auto* room = dynamic_cast<TPomeshenie*>(paster->Paste(target->bedroom));
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->Nomer(), QString::fromUtf8(expected));
            // With numbering by hand the copy keeps 201, so there is no rule to compare with.
            if (c.autoNum) {
                EXPECT_EQ(room->Nomer(), byRule);
            }
            EXPECT_EQ(room->name(), QStringLiteral("Спальня"));
        }
    }
}

TEST_F(ClipboardTest, WrongTargetsLeaveTheProjectAsItWas)
{
    // One snapshot serves the whole test, so the refused pastes are also checked together.
    const QString before = Snapshot(*target->project);
    copier->Copy(source->kitchen);
    // A room needs a floor, and neither an empty target nor the project itself leads to one.
    EXPECT_THROW(paster->Paste(nullptr), EZorvanException);
    EXPECT_THROW(paster->Paste(target->project.get()), EZorvanException);

    copier->Copy(source->livingWallN);
    EXPECT_THROW(paster->Paste(target->floor1), EZorvanException);
    // An enclosure pasted onto nothing is told to the user in a message and returns null, unlike
    // the other wrong targets, which throw. The count of one below also shows that the throwing
    // pastes put up no message of their own.
    EXPECT_EQ(paster->Paste(nullptr), nullptr);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
        QStringLiteral("Ограждение нельзя добавлять к пустоте, выбирите или создайте помещение."));
    EXPECT_EQ(Snapshot(*target->project), before);
}

// Where a pasted enclosure goes, by what it is and what it is pasted onto.
TEST_F(ClipboardTest, EnclosureTargets)
{
    enum class Place { Room, Opening, Fails };
    struct Case {
        const char* name;
        // A pointer to member, so that the table can name an element without holding one: it is
        // applied to source below. The function next to it picks the target from the target
        // building in the same way.
        TOgragdenie* BuildingFixture::*copied;
        TZorvanint* (*where)(BuildingFixture&);
        Place place;
        QString message;
    };
    const auto room = [](BuildingFixture& h) -> TZorvanint* { return h.kitchen; };
    const auto wall = [](BuildingFixture& h) -> TZorvanint* { return h.kitchenWallN; };
    const auto window = [](BuildingFixture& h) -> TZorvanint* { return h.kitchenWindowN; };
    const auto roof = [](BuildingFixture& h) -> TZorvanint* { return h.bedroomRoof; };
    // An opening fits onto a wall or a roof, but not onto another opening or straight into a room.
    // A wall or roof goes into a room, and when pasted onto an enclosure it goes into the room of
    // that enclosure.
    const std::vector<Case> cases {
        {"window onto wall", &BuildingFixture::livingWindowN, wall, Place::Opening, {}},
        {"window onto window", &BuildingFixture::livingWindowN, window, Place::Fails,
            QStringLiteral(
                "Ошибка! Проём находящийся в буфере (Окно ПВХ двухкамерное (Ro 0,54)) нельзя добавить к этому "
                "ограждению (Окно ПВХ двухкамерное (Ro 0,54))")},
        {"window onto room", &BuildingFixture::livingWindowN, room, Place::Fails,
            QStringLiteral("Ошибка! Проём находящийся в буфере (Окно ПВХ двухкамерное (Ro 0,54)) нельзя вставить в "
                           "помещение (%1), его можно добавить только к ограждению")},
        {"door onto roof", &BuildingFixture::stairDoorS, roof, Place::Opening, {}},
        {"wall onto room", &BuildingFixture::livingWallN, room, Place::Room, {}},
        {"wall onto wall", &BuildingFixture::livingWallN, wall, Place::Room, {}},
        {"wall onto window", &BuildingFixture::livingWallN, window, Place::Room, {}},
        {"roof onto wall", &BuildingFixture::bedroomRoof, wall, Place::Room, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOgragdenie* copied = (*source).*c.copied;
        copier->Copy(copied);
        TZorvanint* where = c.where(*target);
        // Taken anew for each case, because the successful pastes before it have already changed
        // the target.
        const QString before = Snapshot(*target->project);
        if (c.place == Place::Fails) {
            try {
                paster->Paste(where);
                ADD_FAILURE() << "no failure";
            } catch (const EZorvanException& e) {
                // The room's caption is known only at run time, so the expected text holds %1
                // until here. Texts without the mark pass through unchanged.
                EXPECT_EQ(e.message(), QString(c.message).replace(QStringLiteral("%1"), target->kitchen->Caption()));
            }
            EXPECT_EQ(Snapshot(*target->project), before);
            continue;
        }
        auto* result = dynamic_cast<TOgragdenie*>(paster->Paste(where));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->RazmerA, copied->RazmerA);
        EXPECT_EQ(result->Orintir(), copied->Orintir());
        if (c.place == Place::Opening) {
            // An opening must know the enclosure it was pasted onto and also be the last in that
            // enclosure's list; the two links are checked separately.
            EXPECT_EQ(result->OgragdenieOwner, where);
            EXPECT_EQ(dynamic_cast<TOgragdenie*>(where)->Проемы().back(), result);
        } else {
            // For a wall pasted onto a window this is the room the window belongs to. The copy
            // becomes a neighbour of the enclosure it was pasted onto, with no owner enclosure.
            auto* expectedRoom = dynamic_cast<TPomeshenie*>(where) ? dynamic_cast<TPomeshenie*>(where)
                                                                   : dynamic_cast<TOgragdenie*>(where)->Pomeshenie;
            EXPECT_EQ(result->OgragdenieOwner, nullptr);
            EXPECT_EQ(result->Pomeshenie, expectedRoom);
            EXPECT_EQ(expectedRoom->Ограждения().back(), result);
        }
        // The living room wall brings its window along, so the openings are counted as well as the
        // enclosure itself.
        EXPECT_EQ(result->Проемы().size(), copied->Проемы().size());
        EXPECT_EQ(result->OgragKonstr()->Name, copied->OgragKonstr()->Name);
    }
}

TEST_F(ClipboardTest, WallWithTwoWindowsIsBoundToTheTargetCatalogue)
{
    // The wall already has a window, and this adds a door as its second opening. One block then
    // needs three different constructions.
    TOgragdenie* second = BuildingFixture::addOpening(source->livingWallN, source->door, 0.9, 2.0, "С");
    ASSERT_NE(second, nullptr);
    // The target numbers its constructions differently: the source numbers are taken
    // there by other constructions.
    BuildingFixture other;
    other.project->AllOgragKonstr()->Clear();
    for (const char* name : {"Перегородка", "Перекрытие", "Витраж", "Фонарь", "Стена подвала"})
        other.addKonstr(name, 1.0, 0, "");
    target.reset();
    auto storage = std::make_shared<TProjectStorage>(other.project.get(), false, nullptr);
    TClipBoardForZorvan otherPaster(other.project.get(), storage, clipboard, dialogs);

    copier->Copy(source->livingWallN);
    auto* result = dynamic_cast<TOgragdenie*>(otherPaster.Paste(other.office));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->Проемы().size(), 2u);
    TAllOgragKonstr& cat = *other.project->AllOgragKonstr();
    // The five added above plus the wall, window and door from the block.
    EXPECT_EQ(cat.Count(), 8);
    const std::vector<std::pair<TOgragdenie*, QString>> bound {
        {result, kWall}, {result->Проемы()[0], kWindow}, {result->Проемы()[1], kDoor}};
    for (const auto& [enclosure, name] : bound) {
        // The copies must refer to this catalogue and not to the one they were copied from, or
        // their numbers would be looked up in the wrong place.
        EXPECT_EQ(enclosure->AllOgragKonstr(), &cat);
        ASSERT_NE(cat.SeekOgrN(enclosure->nOgr()), nullptr);
        EXPECT_EQ(cat.SeekOgrN(enclosure->nOgr())->Name, name);
        EXPECT_GE(enclosure->nOgr(), 9); // fresh numbers from the counter
    }
    // Pasting again reuses the copies.
    otherPaster.Paste(other.office);
    EXPECT_EQ(cat.Count(), 8);
}

TEST_F(ClipboardTest, ConstructionsAreReusedWithinAHundredthAndCopiedBeyond)
{
    struct Case {
        double roShift;
        bool added;
    };
    // The target window has Ro 0.54. A source value of 0.545 is 0.005 away and counts as the same
    // construction, while 0.56 is 0.02 away and is added as a new one.
    for (const Case& c : {Case {0.005, false}, Case {0.02, true}}) {
        SCOPED_TRACE(c.roShift);
        source->window->SetRo(0.54 + c.roShift);
        const int before = catalogue().Count();
        copier->Copy(source->kitchen);
        auto* room = dynamic_cast<TPomeshenie*>(paster->Paste(target->floor2));
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(catalogue().Count(), before + (c.added ? 1 : 0));
        // The first opening of the kitchen's first wall, which is the window whose Ro was shifted.
        TOgragKonstr* window = room->Ограждения()[0]->Проемы()[0]->OgragKonstr();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window == target->window, !c.added);
        // A reused construction keeps the target's own 0.54; the 0.545 of the source is not
        // carried over.
        EXPECT_NEAR(window->Ro(), c.added ? 0.56 : 0.54, 1e-6);
    }
}

// A construction deleted in the target leaves its enclosures with its number; a pasted
// construction must never take that number and bind them silently.
TEST_F(ClipboardTest, PastedConstructionsNeverTakeANumberOnceUsed)
{
    // Leaves the target's stair door without a construction but still holding number 2. If a
    // pasted construction were given 2, that old door would silently become a gate.
    TEditingZorvan::УдалитьКонструкцию({target->door}, *target->project, catalogue());
    ASSERT_EQ(target->stairDoorS->OgragKonstr(), nullptr);
    ASSERT_EQ(target->stairDoorS->nOgr(), 2);
    // The first number not yet handed out, and so the one the pasted gate must get.
    const int counter = catalogue().NOgrCount;

    // In the source, number 2 is a different construction.
    source->door->Name = QStringLiteral("Ворота распашные");
    copier->Copy(source->stair);
    auto* room = dynamic_cast<TPomeshenie*>(paster->Paste(target->floor1));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(target->stairDoorS->OgragKonstr(), nullptr);
    TOgragdenie* gate = room->Ограждения()[0]->Проемы()[0];
    EXPECT_EQ(gate->OgragKonstr()->Name, QStringLiteral("Ворота распашные"));
    // Number 2 is free in the catalogue by now, yet the copy takes the counter's value instead.
    EXPECT_EQ(gate->nOgr(), counter);

    // A number the target never handed out is kept, and the counter moves past it.
    BuildingFixture far;
    auto konstr = std::make_unique<TOgragKonstr>();
    konstr->Name = QStringLiteral("Фонарь зенитный");
    konstr->SetRo(0.3);
    // Well above the target's counter, so no enclosure there can still be holding it.
    konstr->nOgr = 40;
    far.project->AllOgragKonstr()->AddOgr(std::move(konstr));
    far.office->ДобавитьОграждение(40, far.project->AllOgragKonstr());
    // Built by make, so it puts its block on the same clipboard the paster reads.
    auto farCopier = make(far);
    farCopier->Copy(far.office);
    auto* office = dynamic_cast<TPomeshenie*>(paster->Paste(target->floor1));
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->Ограждения().back()->nOgr(), 40);
    EXPECT_EQ(catalogue().SeekOgrN(40)->Name, QStringLiteral("Фонарь зенитный"));
    // The counter must pass 40, or it would one day reach the number again and hand it out twice.
    EXPECT_EQ(catalogue().NOgrCount, 41);
}

TEST_F(ClipboardTest, BlockFileRoundTrip)
{
    const QString file = tempRoot.path() + QStringLiteral("/комната.zorvanbox");
    // The scripted dialog returns this path as the user's choice, and also records the filter,
    // name and folder it was offered.
    dialogs->saveAnswer = file;
    copier->CopyToFile(source->living);
    EXPECT_EQ(dialogs->lastFilter, QStringLiteral("Блок данных для Zorvan|*.zorvanbox"));
    EXPECT_EQ(dialogs->lastProposedName, QStringLiteral(" Дом - помещение 101 - Жилая комната.zorvanbox"));
    const QByteArray bytes = ReadAll(file);
    ASSERT_FALSE(bytes.isEmpty());
    // On disk the block is a zlib stream, so the root name can be seen only after unpacking.
    EXPECT_TRUE(zorvan::ZlibInflate(bytes).contains("KELMAR_Zorvan_POMESHENIE_DATA"));

    dialogs->openAnswer = file;
    auto* room = dynamic_cast<TPomeshenie*>(paster->PasteFromFile(target->floor2));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(target->floor2->Помещения().back(), room);
    expectBound(room, {kWall, kWindow, kWall, kZone});
    // The zone construction travels with the room and is found in the pasted room's own floor
    // record, with its Ro intact.
    EXPECT_NEAR(room->PolRec()->PolOgragKonstr()->SeekOgrN(9001)->Ro(), 2.1, 1e-6);

    dialogs->saveAnswer = tempRoot.path() + QStringLiteral("/этаж.zorvanbox");
    source->floor2->Comment = QStringLiteral("Мансарда");
    copier->CopyToFile(source->floor2);
    EXPECT_EQ(dialogs->lastProposedName, QStringLiteral(" Дом - этаж 2 - Мансарда.zorvanbox"));
    dialogs->openAnswer = dialogs->saveAnswer;
    // A floor needs no target, so null is enough here, while the room and window in this test are
    // given one.
    auto* etaj = dynamic_cast<TEtaj*>(paster->PasteFromFile(nullptr));
    ASSERT_NE(etaj, nullptr);
    EXPECT_EQ(etaj->Comment, QStringLiteral("Мансарда"));

    dialogs->saveAnswer = tempRoot.path() + QStringLiteral("/окно.zorvanbox");
    copier->CopyToFile(source->livingWindowN);
    EXPECT_EQ(dialogs->lastProposedName, QStringLiteral(" Дом - (1) - Окно ПВХ двухкамерное (Ro 0,54).zorvanbox"));
    dialogs->openAnswer = dialogs->saveAnswer;
    auto* opening = dynamic_cast<TOgragdenie*>(paster->PasteFromFile(target->officeWallW));
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->OgragdenieOwner, target->officeWallW);

    // Cancelled dialogs write and paste nothing.
    dialogs->saveAnswer.clear();
    dialogs->openAnswer.clear();
    const QString before = Snapshot(*target->project);
    copier->CopyToFile(source->kitchen);
    EXPECT_EQ(paster->PasteFromFile(target->floor1), nullptr);
    EXPECT_EQ(Snapshot(*target->project), before);
    // The room, floor and window files from above, with nothing added by the cancelled copy.
    EXPECT_EQ(QDir(tempRoot.path()).entryList({QStringLiteral("*.zorvanbox")}).size(), 3);
}

// Block files are offered in the project's folder: after a new project was saved into
// a folder of its own, not in the program's projects folder it started in.
TEST_F(ClipboardTest, BlockFilesAreOfferedInTheSavedProjectsFolder)
{
    // No answers are scripted in this test, so nothing is written or pasted. What counts is the
    // folder each dialog was opened in.
    source->project->FolderPoject.clear();
    copier->CopyToFile(source->living);
    EXPECT_EQ(dialogs->lastFolder, TPathForZorvan::ПутькПользоватФайлам()) << "never saved: the projects folder";

    const QString saved = tempRoot.path() + QStringLiteral("/Объект 5");
    ASSERT_TRUE(QDir().mkpath(saved));
    source->project->FolderPoject = saved + QStringLiteral("/");
    copier->CopyToFile(source->living);
    EXPECT_EQ(dialogs->lastFolder, saved + QStringLiteral("/"));
    // Set without the closing slash this time; the folder offered must still end with one.
    target->project->FolderPoject = saved;
    paster->PasteFromFile(target->floor1);
    EXPECT_EQ(dialogs->lastFolder, saved + QStringLiteral("/"));
}

TEST_F(ClipboardTest, BlockFileOntoAFullDiskKeepsTheOldFile)
{
    SmallDisk disk;
    // Skipped, not failed, where the small disk cannot be set up.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    dialogs->saveAnswer = disk.Path(QStringLiteral("комната.zorvanbox"));
    // The first file is written while there is still room, so there is an old one to keep. The
    // second copy is of a different room, so an overwritten file could not pass for the old one.
    copier->CopyToFile(source->kitchen);
    const QByteArray before = ReadAll(dialogs->saveAnswer);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(disk.Fill());
    try {
        copier->CopyToFile(source->living);
        ADD_FAILURE() << "a block file onto a full disk reported success";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(),
            QStringLiteral("Не удалось записать блок данных в файл %1: на диске недостаточно места; освободите место "
                           "или сохраните в другую папку. Прежний файл не изменён.")
                .arg(dialogs->saveAnswer));
    }
    EXPECT_EQ(ReadAll(dialogs->saveAnswer), before);
}

TEST_F(ClipboardTest, ABlockFileThatIsAPipeOrADeviceIsRefusedWithoutWaiting)
{
    const QString pipe = tempRoot.path() + QStringLiteral("/канал.zorvanbox");
    const QString zero = tempRoot.path() + QStringLiteral("/ноль.zorvanbox");
    ASSERT_TRUE(zorvan::test::MakePipe(pipe));
    ASSERT_TRUE(zorvan::test::MakeZeroLink(zero));
    const QString before = Snapshot(*target->project);
    for (const QString& path : {pipe, zero}) {
        dialogs->openAnswer = path;
        QString message;
        // Opening a pipe for reading waits until someone opens it for writing, so a paste that
        // simply opened the file would hang. The paste therefore runs inside a helper that reports
        // whether it came back.
        EXPECT_TRUE(zorvan::test::ReturnsOnPipe(pipe, [&] {
            try {
                paster->PasteFromFile(target->floor1);
                // Makes a paste that went through without an error fail the comparison below.
                message = QStringLiteral("pasted");
            } catch (const EZorvanException& error) {
                message = error.message();
            }
        })) << path.toStdString();
        EXPECT_EQ(message,
            QStringLiteral("Не удалось открыть файл блока данных %1: это не обычный файл (канал, устройство или "
                           "сокет); выберите обычный файл.")
                .arg(path));
        EXPECT_EQ(Snapshot(*target->project), before);
    }
}

TEST_F(ClipboardTest, BlocksThatUnfoldIntoTooManyElementsAreRefused)
{
    QByteArray walls;
    // The "<=" gives one enclosure more than the limit. The elements are as short as XML allows,
    // so the block is refused for their number while each one is tiny.
    for (qint64 i = 0; i <= TProjectStorage::kMaxEnclosures; ++i)
        walls += "<O/>";
    const QByteArray block = "<B><Rooms><Pomeshenie>" + walls + "</Pomeshenie></Rooms></B>";
    const QString before = Snapshot(*target->project);
    try {
        paster->PasteFromFileBytes(zorvan::ZlibCompress(block), target->floor1);
        ADD_FAILURE() << "a flood of enclosures was pasted";
    } catch (const EZorvanException& error) {
        // The escape takes exactly four hex digits, so this is 250, a no-break space and 000.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("в данных больше 250\u00a0000 ограждений")))
            << error.message().toStdString();
    }
    EXPECT_EQ(Snapshot(*target->project), before);
}

TEST_F(ClipboardTest, AForeignFileIsNamedForWhatItIsNotPastedAsNothing)
{
    const struct {
        const char* what;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"another program's XML", zorvan::ZlibCompress("<Teploobmen><floor/></Teploobmen>"),
            "в нём нет ни этажа, ни помещения, ни ограждения"},
        {"plain text", "просто текст", "его данные не распаковываются"},
        {"broken XML", zorvan::ZlibCompress("<KELMAR_Zorvan_FLOORS_DATA><Floors>"), "его содержимое повреждено"},
    };
    const QString before = Snapshot(*target->project);
    for (const auto& c : cases) {
        try {
            paster->PasteFromFileBytes(c.bytes, target->floor1);
            ADD_FAILURE() << c.what << ": pasted without a word";
        } catch (const zorvan::Exception& error) {
            // The start and end are checked separately, which leaves room for details between the
            // reason and the advice.
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Файл не является блоком данных Zorvan: ") + QString::fromUtf8(c.why)))
                << c.what << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("Выберите файл *.zorvanbox, сохранённый программой.")));
        }
        EXPECT_EQ(Snapshot(*target->project), before);
    }
}

TEST_F(ClipboardTest, DamagedAndOversizedBlocksLeaveTheProjectAsItWas)
{
    // A room block whose second enclosure is damaged: the room and the constructions
    // already read must go again.
    source->kitchenWallN->SetnOgr(source->addKonstr("Стена новая", 2.2, 0, "")->nOgr);
    copier->Copy(source->kitchen);
    pugi::xml_document document;
    ASSERT_TRUE(copier->LoadData(TClipBoardForZorvan::kFormatPomeshenie, document));
    const QByteArray good = zorvan::xml::SaveDocument(document);
    QByteArray damaged = good;
    damaged.replace("A=\"1.2\"", "A=\"много\"");
    // Makes sure the replacement found its attribute; otherwise the "damaged" block would be a
    // good one.
    ASSERT_NE(damaged, good);

    // One byte over the limit. The second block has the same size unpacked but is small when
    // compressed, so the limit has to hold for the unpacked data too.
    const QByteArray tooBig(static_cast<qsizetype>(TClipBoardForZorvan::kMaxBlockSize) + 1, ' ');
    const QByteArray bomb
        = zorvan::ZlibCompress(QByteArray(static_cast<qsizetype>(TClipBoardForZorvan::kMaxBlockSize) + 1, ' '));
    struct Payload {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Payload> payloads {
        {"damaged attribute", damaged},
        {"not xml", "<KELMAR_Zorvan_FLOORS_DATA><Floors>"},
        {"no section", "<KELMAR_Zorvan_POMESHENIE_DATA><OGR/></KELMAR_Zorvan_POMESHENIE_DATA>"},
        {"too big", tooBig},
        {"empty", ""},
    };
    const QString before = Snapshot(*target->project);
    const int constructions = catalogue().Count();
    const int counter = catalogue().NOgrCount;
    for (const Payload& p : payloads) {
        // Each payload is offered under each of the three formats, so a mismatch between the
        // format and the root element is covered as well: 5 payloads by 3 formats make 15 pastes
        // on one target.
        for (const QString& format : {TClipBoardForZorvan::kFormatEtaj, TClipBoardForZorvan::kFormatPomeshenie,
                 TClipBoardForZorvan::kFormatOgragdenie}) {
            SCOPED_TRACE(std::string(p.name) + " as " + format.toStdString());
            clipboard->SetRaw(format, p.bytes);
            EXPECT_THROW(paster->Paste(target->kitchenWallN), zorvan::Exception);
            EXPECT_EQ(Snapshot(*target->project), before);
            EXPECT_EQ(catalogue().Count(), constructions);
            // The counter must go back as well as the list, or each refused paste would use up
            // numbers.
            EXPECT_EQ(catalogue().NOgrCount, counter);
        }
    }
    // The same refusals by way of a file. The damaged block is compressed properly here, so it
    // gets through unpacking and fails where its elements are read.
    for (const Payload& p : {Payload {"not zlib", "not a zlib stream"}, Payload {"bomb", bomb},
             Payload {"damaged", zorvan::ZlibCompress(damaged)}}) {
        SCOPED_TRACE(p.name);
        EXPECT_THROW(paster->PasteFromFileBytes(p.bytes, target->kitchenWallN), zorvan::Exception);
        EXPECT_EQ(Snapshot(*target->project), before);
    }

    // The undamaged block still pastes.
    clipboard->SetRaw(TClipBoardForZorvan::kFormatPomeshenie, good);
    // Shows that the damaged attribute alone caused the refusal, and that the target still accepts
    // a paste after so many failures.
    EXPECT_NE(paster->Paste(target->kitchenWallN), nullptr);
}

TEST(ClipboardBlockFileName, IsASafeFileName)
{
    // Each row holds the three parts and the expected name. An empty project name leaves its
    // separators in place, hence two blanks at the start. Each forbidden character becomes one
    // underscore, so "../../etc" gives ".._.._etc", while each line break character becomes a
    // blank. A typed extension is dropped in either case before the real one is added, but the
    // dots in "отм. 3.0" stay.
    const std::vector<std::array<QString, 4>> cases {
        {"Дом", "этаж 2", "Подвал", " Дом - этаж 2 - Подвал.zorvanbox"},
        {"", "помещение 101", "Кухня", "  - помещение 101 - Кухня.zorvanbox"},
        {"Дом", "(3)", "Окно\r\nПВХ", " Дом - (3) - Окно  ПВХ.zorvanbox"},
        {"../../etc", "этаж 1", "a/b\\c", " .._.._etc - этаж 1 - a_b_c.zorvanbox"},
        {"Дом", "этаж 1", "отм. 3.0", " Дом - этаж 1 - отм. 3.0.zorvanbox"},
        {"Дом", "этаж 1", "копия.ZORVANBOX", " Дом - этаж 1 - копия.zorvanbox"},
        {"Дом", "a:b*c?", "\"<|>\"", " Дом - a_b_c_ - _____.zorvanbox"},
    };
    for (const auto& [a, b, c, expected] : cases)
        EXPECT_EQ(TClipBoardForZorvan::MakeBlockFileName(a, b, c), expected) << expected.toStdString();

    // The letter takes two bytes in UTF-8, so 300 of them are 600 bytes. The limit is on bytes,
    // and the shortening must spare the extension.
    const QString longName = TClipBoardForZorvan::MakeBlockFileName(QString(300, QChar(0x0416)), "b", "c");
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(QStringLiteral(".zorvanbox")));
    // Control characters below 0x20, the tab among them, must not reach the name.
    for (const QChar ch : TClipBoardForZorvan::MakeBlockFileName("\x01\x1f", "\t", "\x7f"))
        EXPECT_GE(ch.unicode(), 0x20);
}

} // namespace
