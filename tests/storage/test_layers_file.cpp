// The enclosure-composition file (".zorvanogr") and the composition block on the
// clipboard.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "model/exception.h"
#include "platform/file_dialogs.h"
#include "platform/xml.h"
#include "platform/zlib_stream.h"
#include "storage/clipboard.h"
#include "storage/layers_file.h"
#include "support/scripted_dialogs.h"
#include "support/small_disk.h"
#include "support/special_files.h"
#include "support/temp_env.h"

using zorvan::storage::TMemoryClipboard;

namespace {

// Checks that an enclosure composition survives a trip through its compressed XML file or the
// clipboard, and that refused input leaves the open composition alone. TStorageSloiData works on a
// TLayersB passed by address, so a test sets up the composition, runs a load or save and then
// inspects that same object. Compositions start out non-empty where replacing or keeping the old
// content is the point. Refusals arrive as EZorvanException, and the texts are compared because
// the user reads them. Files are made below the base class's temporary folder, except in the
// full-disk check, which uses a small disk of its own.
class LayersFile : public zorvan::test::IsolatedEnvironment {
protected:
    // Only joins the name to the temporary folder. Nothing is created, so a test can also use it
    // for a target that must not exist yet.
    QString path(const QString& aName) const { return tempRoot.path() + QLatin1Char('/') + aName; }

    // Gives LoadFromFileBytes the compressed form it reads. The clipboard tests pass their XML as
    // it is, because a clipboard block is not compressed.
    static QByteArray fileOf(const QByteArray& aXml) { return zorvan::ZlibCompress(aXml); }
    static void writeFile(const QString& aPath, const QByteArray& aBytes)
    {
        QFile file(aPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aBytes);
    }
    // A file that cannot be opened reads as empty bytes, so a missing file shows up in the
    // caller's checks of the content, not here.
    static QByteArray readFile(const QString& aPath)
    {
        QFile file(aPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A composition of two layers as an engineer leaves it.
    static void fill(TLayersB& aLayers)
    {
        aLayers.ТипПомещДляВлажн = QStringLiteral("Нормальный");
        aLayers.ТипЗданияСтр = QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат");
        aLayers.SetИмяОграждения(QStringLiteral("Перекрытие над проездом"));
        aLayers.ОтноситВлажнПомещ = 55;
        aLayers.ТемперВнутр = 20;
        aLayers.ТемперНар = -26;
        aLayers.SetАлфаВнутр(0); // stored as 8.7
        aLayers.SetАлфаНар(12);
        aLayers.ТемпОтопитПериод = -3.1;
        aLayers.ОтопитПериод = 214;
        aLayers.ТемперСмежного = 4;
        // Set on the composition, yet the round trip also expects 0.9 on the second layer,
        // although Add is given no such value.
        aLayers.SetКоэфОднородн(0.9);
        // The quotes and angle brackets have to be escaped in the XML attribute and come back
        // unchanged. Conductivity is passed as a float, which is why the tests compare it with
        // EXPECT_FLOAT_EQ and thickness with EXPECT_DOUBLE_EQ.
        aLayers.Add(QStringLiteral("Кирпич \"глиняный\" <обыкн.>"), 0.7f, 380);
        aLayers.Add(QStringLiteral("Пенополистирол"), 0.041f, 120);
    }
};

TEST_F(LayersFile, RoundTripKeepsConditionsAndLayers)
{
    TLayersB source;
    fill(source);
    // A layer's heat absorption and vapour permeability travel with it.
    source.Items(0)->КоэфТеплоусв = 9.2;
    // Only the first layer gets these two values. The second must still read 0 for heat
    // absorption, so a value carried over from one layer to the next would be noticed.
    source.Items(0)->КоэфПаропрониц = 0.11f;
    TStorageSloiData(&source).SaveToFile(path("стена.zorvanogr"));

    // Looks at the stored text itself, since a change made alike in writer and reader would pass
    // the round trip and still break existing files. Numbers are written with a decimal comma: 8.7
    // becomes "8,7".
    const QByteArray text = zorvan::ZlibInflate(readFile(path("стена.zorvanogr")));
    EXPECT_TRUE(text.contains(R"(Av="8,7")")) << text.constData();
    EXPECT_TRUE(text.contains(R"(tOtPer="-3,1")")) << text.constData();
    EXPECT_TRUE(text.contains("<KELMAR_LAYERS_FOR_WALLS><Layers")) << text.constData();

    TLayersB loaded;
    // Loading must replace this layer and not append to it: two layers are expected afterwards,
    // not three.
    loaded.Add(QStringLiteral("прежний"), 1, 1);
    TStorageSloiData(&loaded).LoadFromFile(path("стена.zorvanogr"));
    EXPECT_EQ(loaded.ТипПомещДляВлажн, source.ТипПомещДляВлажн);
    EXPECT_EQ(loaded.ТипЗданияСтр, source.ТипЗданияСтр);
    EXPECT_EQ(loaded.ИмяОграждения(), QStringLiteral("Перекрытие над проездом"));
    EXPECT_DOUBLE_EQ(loaded.ОтноситВлажнПомещ, 55);
    EXPECT_DOUBLE_EQ(loaded.ТемперВнутр, 20);
    EXPECT_DOUBLE_EQ(loaded.ТемперНар, -26);
    // fill passed 0, which the setter turned into 8.7 before the save, so 8.7 is what the file
    // holds.
    EXPECT_DOUBLE_EQ(loaded.АлфаВнутр(), 8.7);
    EXPECT_DOUBLE_EQ(loaded.АлфаНар(), 12);
    EXPECT_DOUBLE_EQ(loaded.ТемпОтопитПериод, -3.1);
    EXPECT_DOUBLE_EQ(loaded.ОтопитПериод, 214);
    EXPECT_DOUBLE_EQ(loaded.ТемперСмежного, 4);
    EXPECT_DOUBLE_EQ(loaded.КоэфОднородн(), 0.9);
    // fill sets no author, so the value can only come from saving or loading. Its text depends on
    // who runs the test, hence the check for non-empty only.
    EXPECT_FALSE(loaded.Автор.isEmpty()); // the saving user
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Items(0)->Наименование, QStringLiteral("Кирпич \"глиняный\" <обыкн.>"));
    EXPECT_FLOAT_EQ(loaded.Items(0)->Теплопроводность, 0.7f);
    EXPECT_DOUBLE_EQ(loaded.Items(0)->Толщина, 380);
    EXPECT_FLOAT_EQ(loaded.Items(1)->Теплопроводность, 0.041f);
    EXPECT_DOUBLE_EQ(loaded.Items(1)->КоэфОднородн, 0.9);
    EXPECT_DOUBLE_EQ(loaded.Items(0)->КоэфТеплоусв, 9.2);
    EXPECT_FLOAT_EQ(loaded.Items(0)->КоэфПаропрониц, 0.11f);
    EXPECT_DOUBLE_EQ(loaded.Items(1)->КоэфТеплоусв, 0.0);
}

// What older files and other writers leave: each document is read into a composition
// that already holds something.
TEST_F(LayersFile, ReadsOlderAndPartialDocuments)
{
    struct Case {
        const char* name;
        QByteArray xml;
        // The temperature expected after loading. Where the document has no such attribute, or an
        // empty one, this is 0 and not the 7 set before the load.
        double tOtPer;
        QString enclosure;
        int layers;
    };
    // The first case gives the temperature twice, "-3,1" and "-2.4", and expects -2.4, so a
    // decimal point is read as well as a comma. The second turns an old enclosure wording into the
    // present one. In the third, "a" has no slTols and is dropped, "b" has an empty slLamda and
    // reads 0, and "c" counts although its element is not called sl: two layers remain.
    const Case cases[] = {
        {"the later heating-period temperature wins",
            R"(<KELMAR_LAYERS_FOR_WALLS><Layers tOtPer="-3,1" ТемпОтопитПериод="-2.4"/></KELMAR_LAYERS_FOR_WALLS>)",
            -2.4, QStringLiteral("Стена наружная"), 0},
        {"only the old enclosure wording",
            "<KELMAR_LAYERS_FOR_WALLS><Layers OgrNValue=\"Перекр. над неотапл. подвалами со свет. проёмами в "
            "стенах\"/></KELMAR_LAYERS_FOR_WALLS>",
            0, QStringLiteral("Перекрытие над неотапл.подвалом со световыми проёмами"), 0},
        {"a layer without thickness is skipped, empty numbers read 0",
            R"(<KELMAR_LAYERS_FOR_WALLS><Layers tOtPer=""><sl slName="a" slLamda="0.5"/>)"
            R"(<sl slName="b" slLamda="" slTols="100"/><other slName="c" slLamda="1" slTols="2"/></Layers>)"
            R"(</KELMAR_LAYERS_FOR_WALLS>)",
            0, QStringLiteral("Стена наружная"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLayersB layers;
        // Differs from "Стена наружная", which the cases without an enclosure name expect. A
        // missing attribute therefore has to reset the name, not leave the previous one standing.
        layers.SetИмяОграждения(QStringLiteral("Перекрытие над проездом"));
        layers.ТемпОтопитПериод = 7;
        layers.Add(QStringLiteral("прежний"), 1, 1);
        TStorageSloiData(&layers).LoadFromFileBytes(fileOf(c.xml));
        EXPECT_DOUBLE_EQ(layers.ТемпОтопитПериод, c.tOtPer);
        EXPECT_EQ(layers.ИмяОграждения(), c.enclosure);
        ASSERT_EQ(layers.Count(), c.layers);
        // The count alone would not tell which layer was dropped; the names show that it was "a"
        // and that the order was kept.
        if (c.layers == 2) {
            EXPECT_EQ(layers.Items(0)->Наименование, QStringLiteral("b"));
            EXPECT_FLOAT_EQ(layers.Items(0)->Теплопроводность, 0);
            EXPECT_EQ(layers.Items(1)->Наименование, QStringLiteral("c"));
        }
    }
}

// FromXML on a document without "Layers" clears and says false; a file or a clipboard
// block without it, not zlib, not XML or with a DTD changes nothing and says why.
TEST_F(LayersFile, RefusedInputLeavesTheCompositionAsItWas)
{
    {
        TLayersB layers;
        // Gives FromXML something to clear, so that the count of 0 below proves the clearing and
        // not just an empty start.
        layers.Add(QStringLiteral("слой"), 1, 1);
        pugi::xml_document document;
        zorvan::xml::LoadDocument(document, QByteArray("<KELMAR_LAYERS_FOR_WALLS/>"));
        EXPECT_FALSE(TStorageSloiData(&layers).FromXML(document));
        EXPECT_EQ(layers.Count(), 0);
    }
    // Each entry fails for a different reason: no zlib stream, an unclosed element, no Layers, a
    // DTD whose entity supplies a layer name, and a text one byte over kMaxSize. That last size is
    // counted after inflating; as a run of blanks it compresses to far less.
    const QByteArray bad[] = {
        QByteArray("not a zlib stream at all"),
        fileOf("<KELMAR_LAYERS_FOR_WALLS><Layers>"),
        fileOf("<KELMAR_LAYERS_FOR_WALLS/>"),
        fileOf("<!DOCTYPE x [<!ENTITY e \"Кирпич\">]><KELMAR_LAYERS_FOR_WALLS><Layers><sl slName=\"&e;\" "
               "slLamda=\"1\" slTols=\"1\"/></Layers></KELMAR_LAYERS_FOR_WALLS>"),
        fileOf(QByteArray(TStorageSloiData::kMaxSize + 1, ' ')),
    };
    for (const QByteArray& bytes : bad) {
        TLayersB layers;
        fill(layers);
        try {
            TStorageSloiData(&layers).LoadFromFileBytes(bytes, QStringLiteral("x.zorvanogr"));
            ADD_FAILURE() << "accepted: " << bytes.left(60).constData();
        } catch (const EZorvanException& error) {
            EXPECT_FALSE(error.message().isEmpty());
        }
        // Layers and conditions are both checked, because a load that stopped halfway could have
        // changed one and not the other.
        EXPECT_EQ(layers.Count(), 2);
        EXPECT_DOUBLE_EQ(layers.ТемперНар, -26);
    }
}

// A value no composition can hold refuses the whole document, naming the value and its
// layer; the composition (and so the window showing it) stays as it was.
TEST_F(LayersFile, ImpossibleNumbersRefuseTheWholeDocument)
{
    // Builds a document whose first layer is valid and whose second is up to the case, so a bad
    // layer is reported as "слой 2": the message counts from 1. Valid data comes before the bad
    // layer, so a reader that stored values as it went would be caught.
    const auto document = [](const char* aConditions, const char* aSecondLayer) {
        return QByteArray("<KELMAR_LAYERS_FOR_WALLS><Layers An=\"23\" ") + aConditions
            + "><sl slName=\"Кирпич\" slLamda=\"0,7\" slTols=\"380\"/><sl " + aSecondLayer
            + "/></Layers></KELMAR_LAYERS_FOR_WALLS>";
    };
    // A valid second layer for the cases where the fault is in the conditions.
    const char* plain = "slName=\"Вата\" slLamda=\"0,04\" slTols=\"100\"";
    const struct {
        QByteArray xml;
        // A fragment the message must contain, with the value quoted as the document spells it,
        // comma and letter case included. 1e309 is beyond a double, whose limit is about 1.8e308.
        // 1e39 fits a double but not a float, which ends near 3.4e38, and is expected to be
        // reported as out of range.
        const char* named;
    } cases[] = {
        {document("tempRoom=\"NaN\"", plain), "температура воздуха в помещении «NaN» не является конечным числом"},
        {document("otnvlapom=\"nan\"", plain), "относительная влажность воздуха в помещении «nan»"},
        {document("otnvlapom=\"150\"", plain),
            "влажность воздуха в помещении «150» вне допустимых пределов (от 0 до 100)"},
        {document("tC=\"-INF\"", plain), "температура воздуха в смежном помещении «-INF» не является конечным"},
        {document("tempOut=\"-300\"", plain),
            "температура наружного воздуха «-300» вне допустимых пределов (не меньше -273,15)"},
        {document("OtPerSut=\"1e309\"", plain), "продолжительность отопительного периода «1e309»"},
        {document("Av=\"-8,7\"", plain), "теплоотдачи внутренней поверхности «-8,7» вне допустимых пределов"},
        {document("", "slName=\"Вата\" slLamda=\"NaN\" slTols=\"100\""), "у слоя 2 «Вата» теплопроводность «NaN»"},
        {document("", "slName=\"Вата\" slLamda=\"1e309\" slTols=\"100\""), "у слоя 2 «Вата» теплопроводность «1e309»"},
        {document("", "slName=\"Вата\" slLamda=\"1e39\" slTols=\"100\""),
            "у слоя 2 «Вата» теплопроводность «1e39» вне"},
        {document("", "slName=\"Вата\" slLamda=\"-0,04\" slTols=\"100\""),
            "у слоя 2 «Вата» теплопроводность «-0,04» вне"},
        {document("", "slName=\"Вата\" slLamda=\"0,04\" slTols=\"-100\""),
            "у слоя 2 «Вата» толщина «-100» вне допустимых пределов (не меньше 0)"},
        {document("", "slName=\"Вата\" slLamda=\"0,04\" slTols=\"сто\""),
            "у слоя 2 «Вата» толщина «сто» не является числом"},
        {document("", "slName=\"Вата\" slLamda=\"0,04\" slTols=\"100\" slMu=\"INF\""),
            "у слоя 2 «Вата» коэффициент паропроницаемости «INF»"},
        {document("", "slName=\"Вата\" slLamda=\"0,04\" slTols=\"100\" slS=\"-1\""),
            "у слоя 2 «Вата» коэффициент теплоусвоения «-1» вне"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        TLayersB layers;
        fill(layers);
        try {
            TStorageSloiData(&layers).LoadFromFileBytes(fileOf(c.xml), QStringLiteral("x.zorvanogr"));
            ADD_FAILURE() << "accepted";
        } catch (const EZorvanException& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Состав ограждения не прочитан: ")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.named))) << error.message().toStdString();
        }
        ASSERT_EQ(layers.Count(), 2);
        // The refused document also has two layers, so the count cannot tell the compositions
        // apart. The name can: the document's first layer is plain "Кирпич".
        EXPECT_EQ(layers.Items(0)->Наименование, QStringLiteral("Кирпич \"глиняный\" <обыкн.>"));
        EXPECT_DOUBLE_EQ(layers.ТемперНар, -26);
        EXPECT_DOUBLE_EQ(layers.ТемперВнутр, 20);
        EXPECT_DOUBLE_EQ(layers.ОтноситВлажнПомещ, 55);

        // The same block pasted from the clipboard is refused the same way.
        TMemoryClipboard clipboard;
        // The clipboard gets the XML uncompressed. The composition is still the one from fill, as
        // the refused load above left it, so it serves again here.
        clipboard.SetRaw(TStorageSloiData::kClipboardFormat, c.xml);
        EXPECT_THROW(zorvan::storage::ВставитьИзБуфера(layers, clipboard), EZorvanException);
        EXPECT_EQ(layers.Count(), 2);
    }

    // The edges of what is possible are read.
    TLayersB layers;
    TStorageSloiData(&layers).LoadFromFileBytes(fileOf(document(
        "otnvlapom=\"100\" tempOut=\"-273,15\" OtPerSut=\"366\"", "slName=\"Зазор\" slLamda=\"0\" slTols=\"0\"")));
    // The limits themselves belong to the range: humidity 100 is read where 150 is refused, and
    // -273.15 where -300 is. A layer with thickness "0" is kept, unlike one with no slTols at all.
    ASSERT_EQ(layers.Count(), 2);
    EXPECT_DOUBLE_EQ(layers.ОтноситВлажнПомещ, 100);
    EXPECT_DOUBLE_EQ(layers.ТемперНар, -273.15);
    EXPECT_DOUBLE_EQ(layers.ОтопитПериод, 366);
    EXPECT_DOUBLE_EQ(layers.Items(1)->Толщина, 0);
}

TEST_F(LayersFile, APipeOrADeviceIsRefusedWithoutWaiting)
{
    const QString pipe = path(QStringLiteral("канал.zorvanogr"));
    const QString zero = path(QStringLiteral("ноль.zorvanogr"));
    ASSERT_TRUE(zorvan::test::MakePipe(pipe));
    ASSERT_TRUE(zorvan::test::MakeZeroLink(zero));
    for (const QString& file : {pipe, zero}) {
        TLayersB layers;
        fill(layers);
        QString message;
        // Opening a pipe for reading normally blocks until somebody writes to it, and a device may
        // never come to an end. The load therefore runs inside this helper, which has to report
        // that it returned, for both files.
        EXPECT_TRUE(zorvan::test::ReturnsOnPipe(pipe, [&] {
            try {
                TStorageSloiData(&layers).LoadFromFile(file);
            } catch (const EZorvanException& error) {
                // Kept outside the lambda for the comparison below. If nothing is thrown it stays
                // empty, and the comparison fails.
                message = error.message();
            }
        })) << file.toStdString();
        EXPECT_EQ(message,
            QStringLiteral("Не удалось открыть файл %1: это не обычный файл (канал, устройство или сокет); выберите "
                           "обычный файл.")
                .arg(file));
        EXPECT_EQ(layers.Count(), 2);
    }
}

// A failed save names the file and says the old one is kept, as every writer's message does.
TEST_F(LayersFile, AFailedSaveNamesTheFileAndKeepsTheOldOne)
{
    TLayersB layers;
    fill(layers);
    const QString kept = path("стена.zorvanogr");
    // This file must exist before the cases run: the second target lies "below" it, which makes a
    // file stand where the path needs a folder.
    TStorageSloiData(&layers).SaveToFile(kept);
    const QByteArray before = [&] {
        QFile file(kept);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    const QString folder = path("папка.zorvanogr");
    // A folder that already bears the target's name, extension included, so the save cannot put a
    // file there.
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<QString, QString> cases[] = {
        {folder,
            QStringLiteral("Не удалось сохранить файл %1: под этим именем уже есть папка; выберите другое имя "
                           "файла.")
                .arg(folder)},
        // A path below a file: the old file stays, and the message says so.
        {kept + "/x.zorvanogr",
            QStringLiteral("Не удалось сохранить файл %1: в пути к файлу вместо папки стоит файл; выберите другую "
                           "папку.")
                .arg(kept + "/x.zorvanogr")},
    };
    for (const auto& [target, message] : cases) {
        try {
            TStorageSloiData(&layers).SaveToFile(target);
            ADD_FAILURE() << "saved into " << target.toStdString();
        } catch (const EZorvanException& error) {
            EXPECT_EQ(error.message(), message);
        }
    }
    // On a full disk the old file stays, and the message says so.
    zorvan::test::SmallDisk disk;
    // Where the small disk cannot be mounted, only the rest of this test is skipped; the two cases
    // above have already run.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    const QString onDisk = disk.Path("стена.zorvanogr");
    // The first save has to come before Fill, while there is room. Without it there would be no
    // earlier file for the message to call unchanged.
    TStorageSloiData(&layers).SaveToFile(onDisk);
    ASSERT_TRUE(disk.Fill());
    try {
        TStorageSloiData(&layers).SaveToFile(onDisk);
        ADD_FAILURE() << "saved onto a full disk";
    } catch (const EZorvanException& error) {
        // Only the beginning and the end of the message are fixed here; the reason between them is
        // left open.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Не удалось сохранить файл %1: ").arg(onDisk)))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().endsWith(QStringLiteral(" Прежний файл не изменён.")))
            << error.message().toStdString();
    }
}

TEST_F(LayersFile, DialogNamesGetTheExactExtension)
{
    // The extension is added unless the name already ends in exactly ".zorvanogr". Letter case
    // counts, so "b.ZORVANOGR" gets a second extension.
    EXPECT_EQ(TStorageSloiData::WithFileExt(QStringLiteral("/a/стена")), QStringLiteral("/a/стена.zorvanogr"));
    EXPECT_EQ(TStorageSloiData::WithFileExt(QStringLiteral("/a/b.zorvanogr")), QStringLiteral("/a/b.zorvanogr"));
    EXPECT_EQ(
        TStorageSloiData::WithFileExt(QStringLiteral("/a/b.ZORVANOGR")), QStringLiteral("/a/b.ZORVANOGR.zorvanogr"));

    zorvan::ScriptedFileDialogs dialogs;
    // The answer has no extension, yet the file is later looked for with one, so SaveWithDialog
    // has to add it. No answer is queued for opening, which is how the LoadWithDialog call below
    // comes to be a cancelled one.
    dialogs.saveAnswers.push_back(path("наружная"));
    TLayersB layers;
    fill(layers);
    TStorageSloiData storage(&layers, &dialogs);
    EXPECT_TRUE(storage.SaveWithDialog(tempRoot.path()));
    // Must stop the test if it fails, because the lines below index the first request.
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].proposedName, QStringLiteral("состав ограждения.zorvanogr"));
    EXPECT_EQ(dialogs.saveRequests[0].filter, QStringLiteral("Описание состава ограждения|*.zorvanogr"));
    EXPECT_EQ(dialogs.saveRequests[0].folder, tempRoot.path());
    EXPECT_TRUE(QFile::exists(path("наружная.zorvanogr")));

    // A cancelled open changes nothing.
    EXPECT_FALSE(storage.LoadWithDialog(tempRoot.path()));
    EXPECT_EQ(layers.Count(), 2);
}

TEST_F(LayersFile, ClipboardCopyAndPaste)
{
    TMemoryClipboard clipboard;
    TLayersB target;
    fill(target);

    // Only text on the clipboard: nothing happens.
    clipboard.SetBlock(QStringLiteral("text/plain"), "Кирпич", QStringLiteral("Кирпич"));
    EXPECT_FALSE(zorvan::storage::ЕстьСоставВБуфере(clipboard));
    EXPECT_FALSE(zorvan::storage::ВставитьИзБуфера(target, clipboard));
    EXPECT_EQ(target.Count(), 2);

    // One layer and -31 outside, against two layers and -26 in the target, so that the checks
    // after pasting can tell replaced content from kept content.
    TLayersB source;
    source.Add(QStringLiteral("Бетон"), 1.92f, 200);
    source.ТемперНар = -31;
    zorvan::storage::КопироватьВБуфер(source, clipboard);
    // Copying also puts a plain text on the clipboard in place of the earlier "Кирпич", for
    // programs that do not know the composition format.
    EXPECT_EQ(clipboard.Text(), QStringLiteral("Буфер содержит: Zorvan - Данные об ограждении"));
    ASSERT_TRUE(zorvan::storage::ЕстьСоставВБуфере(clipboard));
    EXPECT_TRUE(zorvan::storage::ВставитьИзБуфера(target, clipboard));
    // One layer, not three: pasting replaces the target's composition and does not append to it.
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Items(0)->Наименование, QStringLiteral("Бетон"));
    EXPECT_DOUBLE_EQ(target.ТемперНар, -31);

    // A damaged block raises and leaves the composition.
    clipboard.SetRaw(TStorageSloiData::kClipboardFormat, "<KELMAR_LAYERS_FOR_WALLS><Layers");
    EXPECT_THROW(zorvan::storage::ВставитьИзБуфера(target, clipboard), EZorvanException);
    // The one layer is the concrete pasted above, which the damaged block must not have cleared.
    EXPECT_EQ(target.Count(), 1);
}

} // namespace
