// Handing the building of one project object over to another: what a completed load
// does, so everything moved must answer to its new project.
#include "model/passport_data.h"
#include "project_file_support.h"
#include "support/building_fixture.h"

namespace {

using namespace zorvan::test;

// Every test starts with a receiver that already holds a floor, a climate record and a passport of
// its own, so a field the transfer skips shows the old value and not merely a default.
class ProjectTransferTest : public IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        protocol = std::make_shared<RecordingProtocol>();
        messages = std::make_shared<RecordingMessages>();
        receiver = std::make_unique<TZorvan_Obj>(protocol, nullptr);
        receiver->ZorvanShowMessage = messages;
        receiver->FActiveControlName = QStringLiteral("Grid");
        receiver->FilePoject = QStringLiteral("open");
        // The receiver's own building, which the transfer replaces.
        TEtaj* old = receiver->ДобавитьЭтаж();
        old->СоздатьПомещение()->Setname(QStringLiteral("Старая"));
        receiver->FullKlimData()->НаселенныйПункт = QStringLiteral("Старый город");
        // Differs from the 8 the source sets below, so the later check can tell a value that was
        // taken over from one that was left alone.
        receiver->ВысотаДоВытяжнойШахтыМаксимальная = 99;
        receiver->Zorvan_Enrgo_Pasp = std::make_unique<TZorvan_Enrgo_PaspBase>();
    }

    // Both sinks stay here as shared pointers so that the tests can compare what an element
    // reports to with the very objects the receiver was given.
    std::shared_ptr<RecordingProtocol> protocol;
    std::shared_ptr<RecordingMessages> messages;
    std::unique_ptr<TZorvan_Obj> receiver;
};

TEST_F(ProjectTransferTest, MovedElementsAnswerToTheReceivingProject)
{
    BuildingFixture source;
    source.project->SetВысотаЗданияСтроительная(6.5);
    source.project->ВысотаДоВытяжнойШахтыМаксимальная = 8;
    source.project->SetTipMestnBtn(1);
    source.project->Author = QStringLiteral("Петров");
    source.project->ОбеспеченностьIndx = TKlObespechIndex::klОбесп098;
    source.project->FullKlimData()->НаселенныйПункт = QStringLiteral("Тверь");
    source.project->FullKlimData()->Коментарии = QStringLiteral("комментарий");
    source.project->СекцияЗданияЛист()->Add()->Высота = 8;
    // These pointers are taken before the transfer because identity is what gets compared
    // afterwards. The passport and the catalogue come from the source, as those objects change
    // hands; the climate record comes from the receiver, which keeps its own and only takes over
    // the contents.
    const std::shared_ptr<IДанЭнергоПаспорта> passport = source.project->ДанныеЭнергоПаспорта;
    TAllOgragKonstr* const catalogue = source.project->AllOgragKonstr();
    TFullKlimData* const climate = receiver->FullKlimData();

    receiver->ПринятьСодержимое(*source.project);

    // Pointers are compared, so the floors must be moved and not rebuilt, their order must hold,
    // and the receiver's own floor from SetUp must be gone.
    EXPECT_EQ(receiver->Этажи(), (std::vector<TEtaj*> {source.floor1, source.floor2}));
    EXPECT_TRUE(source.project->Этажи().empty());
    EXPECT_EQ(receiver->AllOgragKonstr(), catalogue) << "the catalogue moves as an object";
    // The lookup starts from a moved room, so it shows that the room's own path to the catalogue
    // still ends at the same object.
    EXPECT_EQ(source.living->PolRec()->PolOgragKonstr()->SeekOgrN(9001), source.zone1);
    EXPECT_EQ(receiver->СекцияЗданияЛист()->Count(), 1);
    EXPECT_EQ(receiver->FullKlimData(), climate) << "the climate record keeps its identity";
    EXPECT_EQ(climate->НаселенныйПункт, QStringLiteral("Тверь"));
    EXPECT_EQ(climate->Коментарии, QStringLiteral("комментарий"));
    EXPECT_EQ(receiver->ДанныеЭнергоПаспорта, passport);
    EXPECT_FALSE(receiver->Zorvan_Enrgo_Pasp) << "the SNiP passport of the old building goes with it";
    EXPECT_DOUBLE_EQ(receiver->ВысотаЗданияСтроительная(), 6.5);
    EXPECT_DOUBLE_EQ(receiver->ВысотаДоВытяжнойШахтыМаксимальная, 8);
    EXPECT_EQ(receiver->TipMestnBtn(), 1);
    EXPECT_EQ(receiver->Author, QStringLiteral("Петров"));
    EXPECT_EQ(receiver->ОбеспеченностьIndx, TKlObespechIndex::klОбесп098);

    // The receiver keeps its sinks, window state and file name, and hands its sinks down.
    EXPECT_EQ(receiver->ZorvanProtocolStrategy, protocol);
    EXPECT_EQ(receiver->FActiveControlName, QStringLiteral("Grid"));
    EXPECT_EQ(receiver->FilePoject, QStringLiteral("open"));
    // The walk goes down floor, room, enclosure and opening, because each level keeps its own link
    // to the project and its own sinks; a transfer that updated the floors alone would fail
    // further down.
    for (TEtaj* floor : receiver->Этажи()) {
        EXPECT_EQ(floor->Zorvan_Obj, receiver.get());
        // A floor hangs directly under Floors(), so its Parent can be checked. Deeper elements are
        // checked by Root, which has to be the receiver's at any depth.
        EXPECT_EQ(floor->Element->Parent, receiver->Floors());
        EXPECT_EQ(floor->ZorvanProtocolStrategy, protocol);
        for (TPomeshenie* room : floor->Помещения()) {
            EXPECT_EQ(room->ZorvanShowMessage, messages);
            EXPECT_EQ(room->Element->Root, receiver->Floors());
            for (TOgragdenie* enclosure : room->Ограждения()) {
                EXPECT_EQ(enclosure->ZorvanProtocolStrategy, protocol);
                for (TOgragdenie* opening : enclosure->Проемы())
                    EXPECT_EQ(opening->Element->Root, receiver->Floors());
            }
        }
    }

    // The moved building outlives the object it came from and keeps working.
    source.project.reset();
    // The raw pointers in the fixture stay usable after the reset only because the receiver now
    // owns the elements behind them.
    EXPECT_EQ(source.livingWallN->OgragKonstr(), source.wall);
    EXPECT_EQ(source.livingWindowN->Name(), QStringLiteral("Окно ПВХ двухкамерное (Ro 0,54)"));
    EXPECT_EQ(receiver->KolPomZdan(), 5);
    TEtaj* third = receiver->ДобавитьЭтаж();
    EXPECT_EQ(third->Number(), 3) << "new floors follow the moved ones";
    // There is no expectation on this call: it has to run through the moved floors and the new one
    // without needing the destroyed source.
    receiver->ПосчитатьВысотуЭтажа();
    receiver->Clear();
    EXPECT_TRUE(receiver->Этажи().empty());
}

// A project filled for the receiver (as every load does) is handed over without a walk
// through its building; what the receiver changed in between must still reach every element.
TEST_F(ProjectTransferTest, AProjectFilledForTheReceiverAnswersToIt)
{
    // Both rounds use one receiver. The first leaves its sinks as they were when the source was
    // filled; the second swaps the message sink between filling and transfer.
    for (const bool messagesChanged : {false, true}) {
        SCOPED_TRACE(messagesChanged ? "the receiver's messages changed meanwhile" : "as filled");
        TZorvan_Obj source(nullptr, nullptr);
        // Must come before the first element is added, since it is the filling that is done on the
        // receiver's behalf.
        source.СтроитьДля(*receiver);
        TEtaj* floor = source.ДобавитьЭтаж();
        TPomeshenie* room = floor->СоздатьПомещение();
        TOgragdenie* wall = room->ДобавитьОграждение(0, source.AllOgragKonstr());
        TOgragdenie* window = wall->СоздатьПроем();
        EXPECT_EQ(source.ZorvanProtocolStrategy, nullptr) << "the source itself reports nowhere";
        const auto expectedMessages = messagesChanged ? std::make_shared<RecordingMessages>() : messages;
        receiver->ZorvanShowMessage = expectedMessages;

        receiver->ПринятьСодержимое(source);

        // In the second round the receiver still holds the floor of the first, so a list of
        // exactly one floor also shows that the old building was replaced.
        EXPECT_EQ(receiver->Этажи(), std::vector<TEtaj*> {floor});
        EXPECT_EQ(floor->Zorvan_Obj, receiver.get());
        // The list type is spelled out because the four pointers have different types and a plain
        // braced list could not deduce a common one.
        for (TZorvanint* element : std::initializer_list<TZorvanint*> {floor, room, wall, window}) {
            EXPECT_EQ(element->Element->Root, receiver->Floors());
            EXPECT_EQ(element->ZorvanProtocolStrategy, protocol);
            EXPECT_EQ(element->ZorvanShowMessage, expectedMessages);
        }
        EXPECT_EQ(window->Element->Parent, wall->Element);
        // The emptied source is a project of its own again.
        TEtaj* next = source.ДобавитьЭтаж();
        // The tie to the receiver has to end with the handover; otherwise this floor would root in
        // the receiver's tree and carry its message sink instead of the source's null one.
        EXPECT_EQ(next->Element->Root, source.Floors());
        EXPECT_EQ(next->ZorvanShowMessage, nullptr);
        receiver->ZorvanShowMessage = messages;
    }
}

TEST_F(ProjectTransferTest, TransferOntoItselfChangesNothing)
{
    // A transfer that empties the receiver before taking from the source would lose the building
    // here, since both are the same object.
    const std::vector<TEtaj*> before = receiver->Этажи();
    receiver->ПринятьСодержимое(*receiver);
    EXPECT_EQ(receiver->Этажи(), before);
    EXPECT_EQ(receiver->FullKlimData()->НаселенныйПункт, QStringLiteral("Старый город"));
}

} // namespace
