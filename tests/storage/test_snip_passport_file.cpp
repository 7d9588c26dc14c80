// The SNiP passport in the project file: saved as one element after everything else,
// read back equal; a damaged passport element fails the load and leaves the open
// project as it was.
#include "passport_snip/energo_pasp.h"
#include "passport_snip/passport_xml.h"
#include "platform/xml.h"
#include "project_file_support.h"

namespace {

using namespace zorvan::test;

// The passport goes through a full circle: filled, saved, dropped, loaded, compared field by
// field, then saved once more to show that nothing drifts.
TEST_F(ProjectFileTest, SnipPassportIsSavedAsTheLastElementAndReadBackEqual)
{
    auto pasp = std::make_unique<TZorvan_Enrgo_Pasp>(project.get());
    // The ampersand has to be escaped in the XML and come back as a single character.
    pasp->FAdrZdan = QStringLiteral("г. Тверь, ул. Советская, 5 & 7");
    // 3.125, like 35.5 and 4.5 below, is exact in binary, so plain equality is a fair check after
    // the trip through text.
    pasp->FTeplStenRas = 3.125;
    pasp->FTeplStenNorm = QStringLiteral("3,13");
    pasp->FKomplNormUdRashNorm2 = 35.5;
    pasp->FKomplKlasEnEfNorm = QStringLiteral("C");
    pasp->MasterEn()->FNaznach = QStringLiteral("0. Жилое, гостиница, общежитие");
    pasp->MasterEn()->FOtopObem = 1800;
    auto okn = std::make_unique<TZorvan_Energo_Okn>();
    okn->FComent = QStringLiteral("ОК-1");
    okn->FU = 4.5;
    pasp->MasterEn()->Zorvan_Energo_Okn_List.emplace_back(QStringLiteral("1"), std::move(okn));
    project->Zorvan_Enrgo_Pasp = std::move(pasp);

    const QString path = file(QStringLiteral("pasp.zorvan"));
    save(path);
    pugi::xml_document document;
    zorvan::xml::LoadDocument(document, inflated(path));
    EXPECT_STREQ(document.child("KELMAR").child("Zorvan").last_child().name(), kEnergoPaspElement);

    // Dropped first so that the load has to create the passport; the checks below could otherwise
    // pass on the object just saved.
    project->Zorvan_Enrgo_Pasp.reset();
    load(path);
    auto* back = dynamic_cast<TZorvan_Enrgo_Pasp*>(project->Zorvan_Enrgo_Pasp.get());
    ASSERT_TRUE(back);
    // A load fills a separate project and then hands it over, so the passport's back pointer has
    // to end at the open project.
    EXPECT_EQ(back->Zorvan_Obj, project.get());
    EXPECT_EQ(back->FAdrZdan, QStringLiteral("г. Тверь, ул. Советская, 5 & 7"));
    EXPECT_EQ(back->FTeplStenRas, 3.125);
    EXPECT_EQ(back->FTeplStenNorm, QStringLiteral("3,13"));
    EXPECT_EQ(back->FKomplNormUdRashNorm2, 35.5);
    EXPECT_EQ(back->FKomplKlasEnEfNorm, QStringLiteral("C"));
    EXPECT_EQ(back->MasterEn()->FNaznach, QStringLiteral("0. Жилое, гостиница, общежитие"));
    EXPECT_EQ(back->MasterEn()->FOtopObem, 1800);
    ASSERT_EQ(back->MasterEn()->Zorvan_Energo_Okn_List.size(), 1u);
    EXPECT_EQ(back->MasterEn()->Zorvan_Energo_Okn_List[0].second->FComent, QStringLiteral("ОК-1"));

    // Saved again, the passport's element is the same (the wizard's calendar is the
    // day of reading).
    auto passportElement = [](const QByteArray& aXml) {
        // Cuts from the start of the element up to the year attribute; whatever follows that
        // attribute is left out of the comparison.
        const qsizetype start = aXml.indexOf("<Zorvan_Energo_Pasp");
        return aXml.mid(start, aXml.indexOf("FCalendarDataYear", start) - start);
    };
    // Read before the second save, which writes over the same path.
    const QByteArray first = inflated(path);
    save(path);
    EXPECT_EQ(passportElement(first), passportElement(inflated(path)));
}

TEST_F(ProjectFileTest, DamagedSnipPassportFailsTheLoadAndKeepsTheOpenProject)
{
    project->Zorvan_Enrgo_Pasp = std::make_unique<TZorvan_Enrgo_Pasp>(project.get());
    const QString path = file(QStringLiteral("pasp.zorvan"));
    save(path);
    QByteArray xml = inflated(path);
    // Relies on a fresh passport writing this attribute as 0. If the text were not found, the file
    // would stay intact, the load would succeed and the throw expected below would be missing.
    xml.replace("GeomStenRas=\"0\"", "GeomStenRas=\"abc\"");
    const QString damaged = writeProject(QStringLiteral("damaged.zorvan"), xml);

    // A second passport object with its own address, so both a swapped object and overwritten
    // fields would show.
    project->Zorvan_Enrgo_Pasp = std::make_unique<TZorvan_Enrgo_Pasp>(project.get());
    auto* open = dynamic_cast<TZorvan_Enrgo_Pasp*>(project->Zorvan_Enrgo_Pasp.get());
    open->FAdrZdan = QStringLiteral("открытый");
    EXPECT_ANY_THROW(load(damaged));
    // Fatal on purpose: if the object had been replaced, `open` would dangle and the next line
    // would read freed memory.
    ASSERT_EQ(project->Zorvan_Enrgo_Pasp.get(), open);
    EXPECT_EQ(open->FAdrZdan, QStringLiteral("открытый"));
}

} // namespace
