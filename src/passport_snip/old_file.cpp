// The passports of the older binary form ("*.en"): a headerless run of sections, each a
// tag byte and its values in a fixed order. The file comes from outside, so every
// length is checked against the bytes left, and a file whose structure does not hold
// to its end is refused whole.
#include <QFile>

#include <cstring>

#include "passport_snip/energo_pasp.h"
#include "platform/codepage.h"
#include "platform/file_read.h"
#include "platform/text_rules.h"

namespace {

// Old passport files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxOldFileSize = 16 * 1024 * 1024;
constexpr qint32 kMaxTextRecord = 256;
// The smallest window record: an empty text (its count) and seven reals.
constexpr qint64 kMinWindowRecord = 4 + 7 * 8;

// Thrown inside the reader when a section does not fit the bytes left or breaks the form.
struct TStop {
    QString reason;
};

class TReader {
public:
    explicit TReader(const QByteArray& aBytes)
        : m_bytes(aBytes)
    {
    }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    qint64 Left() const { return m_bytes.size() - m_pos; }

    quint8 Byte()
    {
        need(1);
        return static_cast<quint8>(m_bytes[m_pos++]);
    }
    qint32 Integer()
    {
        need(4);
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return static_cast<qint32>(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
    }
    double Real()
    {
        need(8);
        quint64 bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | static_cast<uchar>(m_bytes[m_pos + i]);
        m_pos += 8;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString Text()
    {
        const qint32 count = Integer();
        if (count < 0 || count > kMaxTextRecord)
            throw TStop {QStringLiteral("недопустимая длина текста (%1)").arg(count)};
        need(count);
        if (count == 0)
            return QString();
        const int length = static_cast<uchar>(m_bytes[m_pos]);
        if (length > count - 1)
            throw TStop {QStringLiteral("длина текста (%1) больше записи (%2)").arg(length).arg(count)};
        QString text = zorvan::FromCp1251(m_bytes.mid(m_pos + 1, length));
        m_pos += count;
        // A control character of a damaged or foreign file becomes a blank: a zero would
        // cut the text where the project file writes it, the others are no text at all.
        // Tabs and line breaks are text and stay.
        for (QChar& c : text)
            if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
                c = u' ';
        return text;
    }

private:
    void need(qint64 aCount)
    {
        if (aCount > Left())
            throw TStop {QStringLiteral("файл обрывается внутри раздела")};
    }

    const QByteArray& m_bytes;
    qint64 m_pos = 0;
};

using P = TZorvan_Enrgo_Pasp;

struct TTriple {
    QString P::*norm;
    double P::*ras;
    QString P::*fakt;
};
#define T(name)                                                                                                        \
    {                                                                                                                  \
        &P::F##name##Norm, &P::F##name##Ras, &P::F##name##Fakt                                                         \
    }
const TTriple kEn101[] = {T(EnObshPoter), T(EnUdBitTepl), T(EnBitTeplop), T(EnTeplSoln), T(EnPotrTeplEn)};
const TTriple kGeom103[] = {T(GeomSten), T(GeomOkoBalkDver), T(GeomVitagei), T(GeomFonar), T(GeomVhDverVorot),
    T(GeomPokr), T(GeomCherdPerHol), T(GeomPerTeplCherd), T(GeomPerTehPodpol), T(GeomPerNeotPod), T(GeomPerProezd),
    T(GeomPolGrunt), T(GeomPlKv), T(GeomPolezPl), T(GeomPlGilPom), T(GeomRasPlObshZdan), T(GeomOtopOb)};
const TTriple kTepl103[] = {T(GeomObshPlNarOgrKon), T(TeplPrivSoprNarOgr), T(TeplSten), T(TeplOkonBalDver),
    T(TeplVitragei), T(TeplFonar), T(TeplVhDverVorot), T(TeplPokrSovm), T(TeplCherdPerHol), T(TeplPerTeplCherd),
    T(TeplPerTehpodpol), T(TeplPerNeotPodv), T(TeplPerProezd), T(TeplPolGrunt), T(TeplPrivKofTepl), T(TeplKratVozdhoob),
    T(TeplKratVozdhoob50), T(TeplUslovKof), T(TeplObshKof)};
#undef T

struct TKof {
    double P::*norm;
    QString P::*fakt;
};
const TKof kKof107[] = {{&P::FKofRasKofNorm, &P::FKofRasKofFakt}, {&P::FKofRasKofPokvarNorm, &P::FKofRasKofPokvarFakt},
    {&P::FKofKofAfNorm, &P::FKofKofAfFakt}, {&P::FKofUchetaNorm, &P::FKofUchetaFakt},
    {&P::FKofUchetaDopNorm, &P::FKofUchetaDopFakt}, {&P::FKomplRasUdRasNorm, &P::FKomplRasUdRasFakt},
    {&P::FKomplRasUdRasNorm2, &P::FKomplRasUdRasFakt2}, {&P::FKomplNormUdRashNorm, &P::FKomplNormUdRashFakt},
    {&P::FKomplNormUdRashNorm2, &P::FKomplNormUdRashFakt2}};

void ReadTriples(TReader& r, P& p, const TTriple* aBegin, const TTriple* aEnd)
{
    for (const TTriple* t = aBegin; t != aEnd; ++t) {
        p.*t->norm = r.Text();
        p.*t->ras = r.Real();
        p.*t->fakt = r.Text();
    }
}

// The range of the sections' tags.
constexpr quint8 kFirstSectionTag = 100;
constexpr quint8 kLastSectionTag = 127;

void ReadSection(quint8 aTag, TReader& r, P& p, TMasterEn& m)
{
    switch (aTag) {
    case 100:
        m.FKofSnigTeplpost = r.Real();
        m.FOtnvlVozVpom = r.Integer();
        m.FKofEfAvtoreg = r.Text();
        m.FTipZdanRash = r.Text();
        m.FDopVvod2PloshEtaj = r.Real();
        m.FNaznach = r.Text();
        m.FOtopObem = r.Real();
        for (double* field : {&m.FPol1, &m.FPol2, &m.FPol3, &m.FPol4, &m.FPolR1, &m.FPolR2, &m.FPolR3, &m.FPolR4})
            *field = r.Real();
        break;
    case 101: ReadTriples(r, p, std::begin(kEn101), std::end(kEn101)); break;
    case 103:
        ReadTriples(r, p, std::begin(kGeom103), std::end(kGeom103));
        p.FGeomKofOstNorm = r.Text();
        p.FGeomKofOstFakt = r.Text();
        p.FGeomPokKompNorm = r.Text();
        p.FGeomKofOstRas = r.Real();
        p.FGeomPokKompRas = r.Real();
        p.FGeomPokKompFakt = r.Text();
        ReadTriples(r, p, std::begin(kTepl103), std::end(kTepl103));
        break;
    case 107:
        for (const TKof& k : kKof107) {
            p.*k.norm = r.Real();
            p.*k.fakt = r.Text();
        }
        p.FKomplKlasEnEfNorm = r.Text();
        p.FKomplKlasEnEfFakt = r.Text();
        p.FKomplSootNorm = r.Text();
        p.FKomplSootFakt = r.Text();
        p.FKomplDorabatNorm = r.Text();
        p.FKomplDorabatFakt = r.Text();
        break;
    case 109:
        m.FOtopObem = r.Real();
        m.FDopVvod2PloshEtaj = r.Real();
        m.FNaznach = r.Text();
        p.FSredTZdan = r.Real();
        p.FRasTempTeplCherd = r.Text();
        p.FRasTempTehpodpol = r.Text();
        m.FKofEfAvtoreg = r.Text();
        m.FTipZdanRash = r.Text();
        p.FEnUdBitTeplRas = r.Real();
        p.FFunkRameshZastr = r.Text();
        p.FFunkKonstrResh = r.Text();
        m.FDopPotForOrient = r.Text();
        p.FTeplKratVozdhoobRas = r.Real();
        p.FTeplKratVozdhoob50Ras = r.Real();
        m.FKofSnigTeplpost = r.Real();
        m.FOtnvlVozVpom = r.Integer();
        m.FPathSunBase = r.Text();
        break;
    case 111:
        for (QString* field : {&p.FDate, &p.FAdrZdan, &p.FRazRabotchik, &p.FAdrRazrabot, &p.FShifrProekta,
                 &p.FFunkNaznach, &p.FFunkRameshZastr, &p.FFunkTip, &p.FFunkKonstrResh})
            *field = r.Text();
        break;
    case 113: {
        const qint32 last = r.Integer();
        if (last < 0)
            break;
        const qint64 count = qint64(last) + 1;
        if (count * kMinWindowRecord > r.Left())
            throw TStop {QStringLiteral("число окон (%1) больше, чем помещается в файле").arg(count)};
        for (qint64 i = 0; i < count; ++i) {
            auto okn = std::make_unique<TZorvan_Energo_Okn>();
            okn->FComent = r.Text();
            for (double* field : {&okn->FTf, &okn->FKf, &okn->FC, &okn->FCVCZ, &okn->FVZ, &okn->FUVUZ, &okn->FU})
                *field = r.Real();
            const QString name = okn->FComent;
            m.Zorvan_Energo_Okn_List.emplace_back(name, std::move(okn));
        }
        break;
    }
    case 117:
        for (QString* field : {&p.FUkazRekom, &p.FUkazPaspZapoln, &p.FUkazOrganizac, &p.FUkazAddPhone, &p.FUkazOtvIsp})
            *field = r.Text();
        break;
    case 122:
        p.FSredTZdan = r.Real();
        for (QString* field : {&p.FRasTempNarVozd, &p.FRasTempTeplCherd, &p.FRasTempTehpodpol, &p.FProdOtoplPer,
                 &p.FSredTempNarVozdOtopPer})
            *field = r.Text();
        p.FGsop = r.Real();
        break;
    default: break; // a section without values
    }
}

} // namespace

bool TZorvan_Enrgo_Pasp::LoadFormOldBytes(const QByteArray& aBytes)
{
    if (!FMasterEn)
        FMasterEn = std::make_unique<TMasterEn>();
    // Every old file begins with a section's tag (100 and up, a few dozen of them); a
    // file that begins otherwise (a text, an XML document, a picture) is another kind
    // of file and is named so, rather than read as a passport without values.
    // An empty file holds no section at all: nothing is read, and the user is told so
    // rather than shown the current values as if they had been read.
    if (aBytes.isEmpty()) {
        addRed(QStringLiteral("Файл старого расчета энергопаспорта пуст: в нём нет ни одного раздела данных. "
                              "Выберите файл *.en, сохранённый прежней версией программы."));
        LoadInTableOld();
        return false;
    }
    if (quint8(aBytes[0]) < kFirstSectionTag || quint8(aBytes[0]) > kLastSectionTag) {
        addRed(QStringLiteral("Файл не является файлом старого расчета энергопаспорта: он не начинается с раздела "
                              "данных. Выберите файл *.en, сохранённый прежней версией программы."));
        LoadInTableOld();
        return false;
    }
    // The file has no header, no size and no end mark: its whole structure (every tag,
    // every length and count, a section ending where the file ends) is checked on a
    // passport of its own before anything of this one changes, so that a damaged or
    // foreign file changes nothing.
    try {
        TZorvan_Enrgo_Pasp scratch(nullptr);
        TReader reader(aBytes);
        bool values = false;
        while (!reader.AtEnd()) {
            const quint8 tag = reader.Byte();
            if (tag < kFirstSectionTag || tag > kLastSectionTag)
                throw TStop {QStringLiteral("байт %1 в позиции %2 не является началом раздела")
                                 .arg(tag)
                                 .arg(aBytes.size() - reader.Left() - 1)};
            const qint64 before = reader.Left();
            ReadSection(tag, reader, scratch, *scratch.FMasterEn);
            values = values || reader.Left() < before;
        }
        if (!values)
            throw TStop {QStringLiteral("в нём нет ни одного раздела со значениями")};
    } catch (const TStop& stop) {
        addRed(QStringLiteral("Файл старого расчета энергопаспорта не прочитан: ") + stop.reason
            + QStringLiteral(". Значения паспорта не изменены; выберите файл *.en, сохранённый прежней версией "
                             "программы."));
        LoadInTableOld();
        return false;
    }
    TReader reader(aBytes);
    while (!reader.AtEnd()) {
        const quint8 tag = reader.Byte();
        ReadSection(tag, reader, *this, *FMasterEn);
    }
    LoadInTableOld();
    return true;
}

bool TZorvan_Enrgo_Pasp::LoadFormOldFile(const QString& aFileName)
{
    const zorvan::FileRead read = zorvan::ReadRegularFile(aFileName, kMaxOldFileSize);
    if (read.failure == zorvan::FileReadFailure::NotFound) {
        LoadInTableOld();
        return true;
    }
    if (read.failure == zorvan::FileReadFailure::TooLarge) {
        addRed(QStringLiteral("Файл «%1» слишком велик для старого расчета энергопаспорта и не прочитан.")
                   .arg(zorvan::HtmlEscape(aFileName)));
        LoadInTableOld();
        return false;
    }
    if (!read.Ok()) {
        // The protocol is rich text: the file name is escaped where it enters it.
        addRed(QStringLiteral("Файл «%1» не удалось открыть: %2.").arg(zorvan::HtmlEscape(aFileName), read.reason));
        LoadInTableOld();
        return false;
    }
    return LoadFormOldBytes(read.bytes);
}
