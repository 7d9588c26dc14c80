/*
 * Turns a layer composition and its finished results into three table data sets and has a report
 * template rendered from them. PrepareLayerReport drives it: FillLayerReport adds the conditions,
 * the results and the layer list to a ReportSource, which then goes to PrepareReport with the
 * title and the template folders. Calculated numbers travel as ReportMarkup, the user's texts as
 * plain values, and an empty QVariant stands for a value that is not printed. A row meets its
 * column names by position alone, so a column and its value have to be added, moved or removed
 * together.
 */
#include "layer_windows/layer_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include "layer_windows/layer_picture_paint.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/numeric.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using namespace Qt::StringLiterals;
using zorvan::Format;
using zorvan::ReportMarkup;

namespace {

// A number in bold by a format ("<B>%8.1f</B>") with what follows it: mark-up the report
// renders as it is. Only numbers and our own units go in here.
QVariant Bold(const char* aFormat, double aValue, const QString& aAfter = {})
{
    // aFormat has to hold exactly one number placeholder, because aValue is the only argument. The
    // width in "%8.2f" pads on the left: 3.456 becomes four spaces and 3.46 inside the bold tags.
    // aAfter is joined behind the closing tag, so units are not bold.
    return QVariant::fromValue(ReportMarkup {Format(QString::fromUtf8(aFormat), {aValue}) + aAfter});
}

const QString kDegrees = u" °С"_s;
// The <sup> tags work only because Bold wraps the whole text as ready mark-up; in a plain value
// the report would escape them and print them as characters.
const QString kResistance = u"(м<sup>2</sup>°С)/Вт"_s;

QVariant Resistance(double aValue)
{
    return Bold("<B>%8.2f</B>", aValue, kResistance);
}

// A condition as the window shows it ("0.#"), so the printout and the screen agree.
QVariant BoldShown(double aValue, const QString& aAfter)
{
    // "0.#" drops an empty fraction, so -25 prints as "-25" and -2.1 as "-2,1"; padding to eight
    // characters gives it the same width as the "%8" formats of the other cells.
    const QString number = zorvan::FormatFloat(u"0.#"_s, aValue).rightJustified(8);
    return QVariant::fromValue(ReportMarkup {u"<B>"_s + number + u"</B>"_s + aAfter});
}

// A result the window could not work out (no input for it) is 0 in the record: the
// report leaves it empty rather than print a 0 that looks like a value.
QVariant BoldIfComputed(const char* aFormat, double aValue)
{
    // The three fields that come through here (КолВоздуха, ТребСопрВоздПрон, РасчСопрПаропр) are
    // the ones TSlFormLogic::Рассчитать sets to 0 when their input is missing. That zero is the
    // agreed sign, so both sides have to change together.
    return zorvan::IsZero(aValue) ? QVariant() : Bold(aFormat, aValue);
}

} // namespace

TLayerReportInfo LayerReportInfo(const QString& aShifr, const QString& aNameWall)
{
    TLayerReportInfo info;
    info.company = zorvan::settings::family::Компания.Read();
    info.object = aShifr;
    info.logo = TPathForZorvan().LogoFile();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Without the file the date stays an invalid QDate, which FillLayerReport turns into an empty
    // cell.
    if (program.exists())
        info.programDate = program.lastModified().date();
    info.nameWall = aNameWall;
    return info;
}

QString LayerEnclosureTitle(const QString& aNameWall, const TLayersB& aLayers)
{
    const QString kind = aLayers.ИмяОграждения();
    // A name made of blanks counts as no name. The trimmed text serves only this test; the name
    // itself is printed as it was given.
    if (zorvan::TrimText(aNameWall).isEmpty())
        return kind;
    return Format(u"%s (тип: %s)"_s, {aNameWall, kind});
}

void FillLayerReport(const TLayersB& aLayers, const TLayrsResult& aResult, const TLayerReportInfo& aInfo,
    const QImage& aPicture, zorvan::ReportSource& aSource)
{
    const TLayersB& l = aLayers;
    // The data set and column names are what a template refers to, so renaming one here breaks the
    // templates that use it. The list has 34 names, and the row below has to give 34 values in the
    // same order.
    auto conditions = std::make_shared<zorvan::ReportTableDataSet>(u"frxСлои"_s,
        QStringList {u"Организация"_s, u"Объект"_s, u"Логотип"_s, u"ВерсияПрограммы"_s, u"ТипЗданияСтр"_s,
            u"ОгрДляКоэфNСтр"_s, u"ОтноситВлажнПомещ"_s, u"АлфаВнутр"_s, u"АлфаНар"_s, u"ТемперВнутр"_s, u"ТемперНар"_s,
            u"ТемперСмежного"_s, u"ТемпНаПоверНаруж"_s, u"ТемпОтопитПериод"_s, u"ТемпНаПоверОтПомещ"_s,
            u"ОтопитПериод"_s, u"МаксСкорВетр"_s, u"МинСкорВетр"_s, u"ВысотЗдания"_s, u"НорПопВоздПрон"_s,
            u"КоэфТеплоотдВнутрПоверх"_s, u"МаксСуммСолнРад"_s, u"СредЗначСуммСолнРад"_s, u"КоэфПоглМатНарПов"_s,
            u"МаксАмплТемпНарВоз"_s, u"CредТемпИюль"_s, u"ПредДопусПриращВлажн"_s, u"КоэфОднородн"_s, u"Автор"_s,
            u"ЕстьСмежноеПомещ"_s, u"ТипПомещДляВлажн"_s, u"ОгрДляПривСопрСтр"_s, u"ОгрДляТемперПерпадаСтр"_s,
            u"Рисунок"_s});
    // An unknown program date, a value that feeds no result and a null picture each still take
    // their place as an empty QVariant; leaving one out would shift the values after it into the
    // wrong columns.
    conditions->AddRow({aInfo.company, aInfo.object, aInfo.logo,
        aInfo.programDate.isValid() ? QVariant(aInfo.programDate) : QVariant(), l.ТипЗданияСтр,
        LayerEnclosureTitle(aInfo.nameWall, l), BoldShown(l.ОтноситВлажнПомещ, u" %"_s), l.АлфаВнутр(), l.АлфаНар(),
        BoldShown(l.ТемперВнутр, kDegrees), BoldShown(l.ТемперНар, kDegrees), BoldShown(l.ТемперСмежного, kDegrees),
        Bold("<B>%8.2f</B>", l.ТемпНаПоверНаруж(), kDegrees), BoldShown(l.ТемпОтопитПериод, kDegrees),
        Bold("<B>%8.2f</B>", l.ТемпНаПоверОтПомещ()), BoldShown(l.ОтопитПериод, u" сут/год"_s), l.МаксСкорВетр,
        l.МинСкорВетр, l.ВысотЗдания, l.НорПопВоздПрон,
        // The solar, amplitude and moistening values feed no result the window works
        // out: printing them would pass the window's starting values off as the site's.
        QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), l.CредТемпИюль, QVariant(), l.КоэфОднородн(),
        l.Автор, l.ЕстьСмежноеПомещ(), QVariant(), QVariant(), QVariant(),
        aPicture.isNull() ? QVariant() : QVariant(ImageDataUrl(aPicture))});
    aSource.AddDataSet(conditions);

    const TLayrsResult& r = aResult;
    auto results = std::make_shared<zorvan::ReportTableDataSet>(u"frxСлоиРез"_s,
        QStringList {u"ТермСопротТребМакс"_s, u"ТермСопротТребСанГиг"_s, u"ТермСопротТребЭнергоЭф"_s,
            u"ТермичСопротРасчётн"_s, u"ФактТермичСопрСтены"_s, u"ГСОП"_s, u"ТемпТочкиРосы"_s,
            u"ТемпНаВнутрПоверхНарУгла"_s, u"ТемпНаВнутрПовОгр"_s, u"ТемпНарПовОгр"_s, u"ТребСопрВоздПрон"_s,
            u"ПерепадТемперПоверхн"_s, u"КоэфN"_s, u"КолВоздуха"_s, u"ТребуемПаропрониц"_s, u"КолПара"_s,
            u"НормАмплКолеб"_s, u"РасчётАмплКолеб"_s, u"ФактТеплПоток"_s, u"РасчСопрПаропр"_s, u"ТребСопрПаропр"_s});
    // The first cell is the larger of the two required resistances: 1.2 for hygiene and 3.1 for
    // energy saving give 3.1. Both also appear in cells of their own.
    results->AddRow({Resistance(std::max(r.ТермСопротТребСанГиг, r.ТермСопротТребЭнергоЭф)),
        Resistance(r.ТермСопротТребСанГиг), Resistance(r.ТермСопротТребЭнергоЭф), Resistance(r.ТермичСопротРасчётн()),
        Resistance(r.ФактТермичСопрСтены), Bold("<B>%8.0f</B>", r.ГСОП, u" °С*сут/год"_s),
        Bold("<B>%8.2f</B>", r.ТемпТочкиРосы, kDegrees), Bold("<B>%8.1f</B>", r.ТемпНаВнутрПоверхНарУгла, kDegrees),
        Bold("<B>%8.1f</B>", r.ТемпНаВнутрПовОгр, kDegrees), Bold("<B>%8.2f</B>", r.ТемпНарПовОгр, kDegrees),
        BoldIfComputed("<B>%8.1f</B>", r.ТребСопрВоздПрон), Bold("<B>%8.1f</B>", r.ПерепадТемперПоверхн, kDegrees),
        Bold("<B>%8.2f</B>", r.КоэфN), BoldIfComputed("<B>%8.1f</B>", r.КолВоздуха),
        // No calculation of the window gives these: left empty, never a 0.
        QVariant(), QVariant(), QVariant(), QVariant(), Bold("<B>%8.2f</B>", r.ФактТеплПоток),
        BoldIfComputed("<B>%8.2f</B>", r.РасчСопрПаропр), QVariant()});
    aSource.AddDataSet(results);

    // One row per layer in the composition's order. A composition without layers still adds the
    // data set, with its columns and no rows.
    auto layers = std::make_shared<zorvan::ReportTableDataSet>(u"frxСлоиЛист"_s,
        QStringList {u"N"_s, u"Наименование"_s, u"Толщина"_s, u"ТемпНаПоверОтПомещ"_s, u"Теплопроводность"_s,
            u"КоэфПаропрониц"_s, u"КоэфТеплоусв"_s, u"Воздухопрониц"_s, u"Паропроницание"_s, u"ПредыдущТолщина"_s,
            u"ТермСопротивДо"_s, u"ПаропронОтУлицыДоЭтого"_s, u"ТемпПлоскМаксУвлаж"_s, u"ТемпНаПоверОтУлицы"_s,
            u"Утеплитель"_s, u"ТермСопротивПеред"_s});
    for (int i = 0; i < l.Count(); ++i) {
        const TLayer* layer = l.Items(i);
        // Conductivity, vapour and air permeability are stored as float, so they pass through
        // ShortestAsDouble before formatting; widened directly, 0.045f would carry stray digits
        // into the rounding.
        const auto two = [](double aValue) { return Bold("<B>%8.2f</B>", aValue); };
        // λ as the material gives it (0,045 stays 0,045): the layer's R is worked out from it.
        const QString lambda
            = zorvan::FormatFloat(u"0.00##"_s, zorvan::ShortestAsDouble(layer->Теплопроводность)).rightJustified(8);
        // The resistance of the layers before this one (the first layer starts from 0).
        const double before = i == 0 ? 0.0 : l.Items(i - 1)->ТермСопротивДо;
        // N counts from 1 while the layers count from 0. КоэфПаропрониц fills two columns,
        // "КоэфПаропрониц" and "Паропроницание", so a change to one value expression has to
        // consider the other.
        layers->AddRow({i + 1, layer->Наименование, Bold("<B>%8.0f</B>", layer->Толщина),
            two(layer->ТемпНаПоверОтПомещ), QVariant::fromValue(ReportMarkup {u"<B>"_s + lambda + u"</B>"_s}),
            two(zorvan::ShortestAsDouble(layer->КоэфПаропрониц)), two(layer->КоэфТеплоусв),
            two(zorvan::ShortestAsDouble(layer->Воздухопроницаемость)),
            two(zorvan::ShortestAsDouble(layer->КоэфПаропрониц)), two(zorvan::ShortestAsDouble(layer->ПредыдушТолщина)),
            two(layer->ТермСопротивДо), two(layer->ПаропронОтУлицыДоЭтого), two(layer->ТемпПлоскМаксУвлаж),
            two(layer->ТемпНаПоверОтУлицы), layer->Утиплитель ? u"утеплитель"_s : QString(), two(before)});
    }
    aSource.AddDataSet(layers);
}

QString LayerReportInstalledFolder()
{
    QString folder = TPathForZorvan().Path_BaseInstal();
    if (folder.isEmpty())
        folder = zorvan::ProgramBaseFolder();
    // The closing slash is needed because LayerReportMissingMessage joins the file name straight
    // to the folder. An empty folder stays empty, since a lone slash would name the root.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString LayerReportMissingMessage(const QString& aFolder)
{
    // aFolder is expected to end with a slash, as LayerReportInstalledFolder returns it; no
    // separator is added here.
    return u"Ошибка загрузки файла - "_s + aFolder + zorvan::ReportTemplateFileName(kLayerReportName)
        + u" Шаблон не доступен."_s;
}

zorvan::PreparedReport PrepareLayerReport(const TLayersB& aLayers, const TLayrsResult& aResult,
    const TLayerReportInfo& aInfo, const QImage& aPicture, const QStringList& aFolders)
{
    // Nothing is calculated for the report here, so aLayers and aResult have to come from a
    // finished calculation. The source is filled before PrepareReport, which reads its data sets
    // while rendering.
    zorvan::ReportSource source;
    FillLayerReport(aLayers, aResult, aInfo, aPicture, source);
    // A named construction is added to the title, as in "Теплотехнический расчет конструкции -
    // Стена 1"; a free calculation keeps the report's name alone.
    const QString title = aInfo.nameWall.isEmpty() ? kLayerReportName : kLayerReportName + u" - "_s + aInfo.nameWall;
    return zorvan::PrepareReport(zorvan::MakeReportRequest(kLayerReportName, title,
                                     TPathForZorvan::TemplateFolders(aFolders), TAppVer::ReportAuthor()),
        source);
}
