// The bytes a saved project file holds: for a project that touches every element and
// every attribute form of the writer (texts that need escaping, control characters,
// numbers of every kind, floor zones, layers, nested openings, both passports) the
// document and its zlib stream stay exactly what earlier versions of the program wrote.
// The fixture project_saved.xml and the digest below were taken from the writer before
// it was rebuilt for speed.
#include <QCryptographicHash>
#include <QDate>

#include <cmath>
#include <limits>

#include "model/passport_data.h"
#include "passport_snip/energo_pasp.h"
#include "platform/xml.h"
#include "project_file_support.h"
#include "support/synthetic_project.h"

namespace {

using namespace zorvan::test;

QByteArray Today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
}

// The day the fixture was written stands for the day of saving.
QByteArray AsSavedToday(QByteArray xml)
{
    return xml.replace("filedate=\"05.03.2024\"", "filedate=\"" + Today() + "\"");
}

class SavedBytesTest : public ProjectFileTest {
protected:
    // The golden project with everything the golden file does not show.
    void makeRichProject()
    {
        load(writeProject(QStringLiteral("golden.zorvan"), ReadAll(FixturePath(QStringLiteral("project_golden.xml")))));
        TZorvan_Obj& p = *project;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        p.Author = QStringLiteral("Пётр \"Пе'тя\" <инженер> & Co\t\n\r\x01\x1f конец");
        p.АдресЗастройки = QString::fromUtf16(u"адрес \u0000 после нуля");
        p.FActiveControlName = QString::fromUtf16(u"emoji \U0001F600 и суррогат \xD800 один");
        p.ОтметкаПола1этажа = -0.0;
        p.S_1m_pola = 1e300;
        p.ВысотаДоВытяжнойШахтыМаксимальная = 5e-324;
        p.FullKlimData()->Коментарии = QStringLiteral("]]> --> <!-- &amp; &#10;");

        TEtaj* floor = p.Этажи().front();
        floor->Comment = QStringLiteral("этаж \"1\" <a>");
        floor->Height = nan;
        TPomeshenie* room = floor->Помещения().front();
        room->Setname(QStringLiteral("Комната <1> & \"2\""));
        room->Temper = inf;
        room->KVit = -inf;
        room->Davl = 0.1 + 0.2;
        room->Visota = 123456789012345678.0;
        room->KPrit = 1.0 / 3.0;
        room->TeplopostAdditional = -1e-7;
        // An opening inside an opening inside an opening.
        TOgragdenie* wall = room->Ограждения().front();
        TOgragdenie* opening = wall->СоздатьПроем();
        opening->RazmerA = 0.5;
        opening->SetOrintir(QStringLiteral("Ю"));
        TOgragdenie* inner = opening->СоздатьПроем();
        inner->RazmerB = 0.25;
        inner->СоздатьПроем()->PopKoef = 2.5;

        TOgragKonstr* konstr = p.AllOgragKonstr()->Items(1);
        konstr->Name = QStringLiteral("Окно 'ПВХ' <двойное> & \"тёплое\"");
        konstr->Tau = 0.7f;
        konstr->K = static_cast<float>(1.0 / 3.0);

        auto pasp = std::make_unique<TZorvan_Enrgo_Pasp>(project.get());
        pasp->FAdrZdan = QStringLiteral("г. Тверь, ул. Советская, 5 & 7 <дом>");
        pasp->FTeplStenRas = 3.125;
        pasp->FTeplStenNorm = QStringLiteral("3,13");
        pasp->MasterEn()->FNaznach = QStringLiteral("0. Жилое, гостиница, общежитие");
        pasp->MasterEn()->FOtopObem = 1800;
        pasp->MasterEn()->FCalendarDataYear = QDate(2024, 3, 5);
        auto okn = std::make_unique<TZorvan_Energo_Okn>();
        okn->FComent = QStringLiteral("ОК-1 \"левое\"");
        okn->FU = 4.5;
        pasp->MasterEn()->Zorvan_Energo_Okn_List.emplace_back(QStringLiteral("1"), std::move(okn));
        p.Zorvan_Enrgo_Pasp = std::move(pasp);
    }
};

TEST_F(SavedBytesTest, RichProjectIsWrittenAsEarlierVersionsWroteIt)
{
    makeRichProject();
    TProjectStorage storage(project.get(), false, nullptr);
    const QByteArray bytes = storage.SaveToBytes();
    const QByteArray expected = AsSavedToday(ReadAll(FixturePath(QStringLiteral("project_saved.xml"))));
    ASSERT_FALSE(expected.isEmpty()) << "missing fixture project_saved.xml";
    const QByteArray xml = zorvan::ZlibInflate(bytes);
    EXPECT_EQ(QString::fromUtf8(xml), QString::fromUtf8(expected));
    EXPECT_EQ(xml, expected);
    // The stream itself: deflate at the fastest level over the same text, byte for byte.
    EXPECT_EQ(bytes, zorvan::ZlibCompress(expected, zorvan::CompressionLevel::Fastest));
    // The text form of the whole project is the same document.
    EXPECT_EQ(storage.GetXML().toUtf8(), expected);
}

TEST_F(ProjectFileTest, LargeProjectIsWrittenAsEarlierVersionsWroteIt)
{
    // 240 rooms make a document of many deflate blocks; its digest was taken from the
    // earlier writer, with the day of saving as 05.03.2024.
    SyntheticProject building(20, 12);
    // The earlier program's default of the passport's structural scheme, with its Latin
    // "a", which a new record no longer has: the digest is of that document.
    building.project->ДанныеЭнергоПаспорта->GetFieldValue(TValueIndex::enКонструктивноеРешение)
        ->SetString(QStringLiteral("Карк") + QLatin1Char('a') + QStringLiteral("сное"));
    TProjectStorage storage(building.project.get(), false, nullptr);
    const QByteArray bytes = storage.SaveToBytes();
    QByteArray xml = zorvan::ZlibInflate(bytes);
    EXPECT_EQ(bytes, zorvan::ZlibCompress(xml, zorvan::CompressionLevel::Fastest));
    xml.replace("filedate=\"" + Today() + "\"", "filedate=\"05.03.2024\"");
    xml.replace("projectdate=\"" + Today() + "\"", "projectdate=\"05.03.2024\"");
    EXPECT_EQ(xml.size(), 193939);
    EXPECT_EQ(QCryptographicHash::hash(xml, QCryptographicHash::Sha256).toHex().toStdString(),
        "5c5784ef15ae700bd7b3e63734798bf68c5ce530ff68f0737a92a907a444a3a0");
}

} // namespace
