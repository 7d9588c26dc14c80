#include "layers/norm_table.h"

#include "platform/numeric.h"
#include "platform/text_format.h"

namespace {

// The three normative differences of one building type.
struct TПерепады {
    double Стены;
    double ПерекрытияНадПодвалами;
    double ПокрытияИЧердачные;
};

TПерепады НормативныеПерепады(double aТемпВнутр, double aТемпТочкиРосы, int aИндексТипаЗдания)
{
    const double разность = aТемпВнутр - aТемпТочкиРосы;
    switch (aИндексТипаЗдания) {
    case 0: return {4.5, 2.5, 4.0};
    case 1:
    case 4: return {разность > 7 ? 7 : разность, 2.5, 0.8 * разность > 6 ? 6 : 0.8 * разность};
    case 2:
    case 3: return {4.0, 2.0, 3.0};
    case 5: return {12.0, 2.5, 12.0};
    case 6:
    case 7: return {разность, 2.5, 0.8 * разность};
    default: return {4.5, 2.5, 4.0};
    }
}

// The old wording shared by the walls, the floors over passages and the attic floors;
// the double blank before "над" is part of it.
const QString& СтароеИмяСтен()
{
    static const QString имя = QStringLiteral(
        "Нар.стены и покрытия(в т.ч. вентилирум нар.возд.),фонари, перекрытия чердач. и  над проездами");
    return имя;
}

} // namespace

TНормДанныеОгражденияЛист::TНормДанныеОгражденияЛист(
    double aТемпВнутр, double aТемпСмежного, double aТемпНар, double aТемпТочкиРосы, int aИндексТипаЗдания)
{
    ЗагрузитьДанные(aТемпВнутр, aТемпСмежного, aТемпНар, aТемпТочкиРосы, aИндексТипаЗдания);
}

void TНормДанныеОгражденияЛист::ЗагрузитьДанные(
    double aТемпВнутр, double aТемпСмежного, double aТемпНар, double aТемпТочкиРосы, int aИндексТипаЗдания)
{
    const QString имяЧердака
        = QStringLiteral("Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, лоджа");

    // n of the attic row relates the adjacent space to the outside air. With the room
    // as cold as the outside the ratio has no value: the row then takes the n = 1 that
    // stands for an unknown kind everywhere else, and says so, rather than carrying an
    // infinity or NaN into the requirements.
    double коэфNЧердака = 1;
    QString предупреждение;
    if (zorvan::IsZero(aТемпВнутр - aТемпНар)) {
        предупреждение = zorvan::Format(
            QStringLiteral("Коэффициент n для ограждения \"%s\" не определён: температура воздуха в помещении равна "
                           "температуре наружного воздуха (%2.f °С). Принято n = 1"),
            {имяЧердака, aТемпНар});
    } else {
        коэфNЧердака = (aТемпВнутр - aТемпСмежного) / (aТемпВнутр - aТемпНар);
    }

    m_лист.clear();
    const TПерепады перепады = НормативныеПерепады(aТемпВнутр, aТемпТочкиРосы, aИндексТипаЗдания);

    auto добавить = [this](const QString& aИмя, const QString& aСтароеИмя, double aКоэфN, double aПерепад,
                        int aСтолбец) -> TНормДанныеОграждения& {
        auto строка = std::make_unique<TНормДанныеОграждения>();
        строка->Наименование = aИмя;
        строка->СтароеНаименование = aСтароеИмя;
        строка->КоэфN = aКоэфN;
        строка->ТребТермиСопр = 0;
        строка->НормиТемперПерпад = aПерепад;
        строка->ИндексТермиСопротТребЭнергоЭф = aСтолбец;
        m_лист.push_back(std::move(строка));
        return *m_лист.back();
    };

    добавить(QStringLiteral("Стена наружная"), СтароеИмяСтен(), 1, перепады.Стены, 0);
    добавить(QStringLiteral("Перекрытие над проездом"), СтароеИмяСтен(), 1, перепады.Стены, 1);
    // Floors over cold or unheated basements are held to the attic floors' requirement
    // (SP 50.13330.2012, table 3), not to the stricter one of coverings.
    добавить(QStringLiteral("Перекрытие над холодным подвалом, сообщ. с нар. воздухом"),
        QStringLiteral("Перекрытия над холод.подв., соообщ. с нар. воздухом; перекрытия чердачные"), 0.9,
        перепады.ПерекрытияНадПодвалами, 2);
    добавить(QStringLiteral("Перекрытие над неотапл.подвалом со световыми проёмами"),
        QStringLiteral("Перекр. над неотапл. подвалами со свет. проёмами в стенах"), 0.75,
        перепады.ПерекрытияНадПодвалами, 2);
    добавить(QStringLiteral("Перекрытие над неотапл.подвалом без световых проёмов, выше уровня земли"),
        QStringLiteral("Перекр. над неотапл. подвалами  без световых проёмов выше уровня земли"), 0.6,
        перепады.ПерекрытияНадПодвалами, 2);
    добавить(QStringLiteral("Перекрытие над неотапл.подвалом без световых проёмов, ниже уровня земли"),
        QStringLiteral("Перекр. над неотапл. подвалами  без световых проёмов ниже уровня земли"), 0.4,
        перепады.ПерекрытияНадПодвалами, 2);
    добавить(имяЧердака, СтароеИмяСтен(), коэфNЧердака, перепады.ПокрытияИЧердачные, 2).Предупреждение = предупреждение;
}

const TНормДанныеОграждения* TНормДанныеОгражденияЛист::НормОграждения(const QString& aНаименование) const
{
    for (const auto& строка : m_лист)
        if (строка->Наименование == aНаименование)
            return строка.get();
    return nullptr;
}

QString TНормДанныеОгражденияЛист::НайтиНовоеИмя(const QString& aСтароеИмя) const
{
    for (const auto& строка : m_лист)
        if (строка->СтароеНаименование == aСтароеИмя)
            return строка->Наименование;
    return {};
}

const TНормДанныеОграждения* TНормДанныеОгражденияЛист::Лист(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return m_лист[static_cast<size_t>(aIndex)].get();
}

QStringList TНормДанныеОгражденияЛист::Items() const
{
    QStringList имена;
    for (const auto& строка : m_лист)
        имена.append(строка->Наименование);
    return имена;
}

TНормДанныеОгражденияЛист& TНормДанныеОгражденияЛист::Instance()
{
    static TНормДанныеОгражденияЛист таблица(22, 5, -22, 8, 0);
    return таблица;
}
