// Every construction of the shipped catalogue of enclosure and opening names is of a kind
// the passport knows by its name alone: a user who picks one from the program's own list
// is never asked to type a kind into its remark.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "model/constructions.h"

namespace {

TEST(CatalogueKinds, EveryShippedConstructionNameHasAPassportKind)
{
    QFile file(QStringLiteral(ZORVAN_SOURCE_BASE_DIR) + QStringLiteral("/Наименование_Ограждений.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject items
        = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("Items")).toObject();
    ASSERT_GT(items.size(), 20);
    QStringList unknown;
    for (const QJsonValue& value : items) {
        TOgragKonstr konstr;
        konstr.Name = value.toObject().value(QStringLiteral("Name")).toString();
        // Interior slabs and doors are no part of the envelope: they need no kind.
        if (konstr.Name.contains(QStringLiteral("междуэтаж")) || konstr.Name.contains(QStringLiteral("внутрен")))
            continue;
        if (!TOgragKonstr::КатегорияИзвестна(konstr.КатегорияПаспорта()))
            unknown << konstr.Name;
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QStringLiteral("; ")).toStdString();
}

// The floors of the catalogue by their names: over basements and undergrounds, over
// passages, on the ground.
TEST(CatalogueKinds, FloorsAreTheSlabsTheyStandFor)
{
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {
        {"Пол над холодным подпольем", "перекрытий над техническими подпольями"},
        {"Пол над неотапливаемым подвалом", "перекрытий над техническими подпольями"},
        {"Пол над проездом", "перекрытий над проездами или под эркерами"},
        {"Пол утепленный по грунту", "пола по грунту"},
        {"Пол на лагах по грунту", "пола по грунту"},
        {"Стена подвала выше уровня земли", "стен наружных"},
        {"Кровля скатная утепленная", "покрытий"},
        {"Фонарь зенитный", "фонарей"},
    };
    for (const auto& c : cases) {
        TOgragKonstr konstr;
        konstr.Name = QString::fromUtf8(c.name);
        EXPECT_EQ(konstr.КатегорияПаспорта(), QString::fromUtf8(c.kind)) << c.name;
    }
}

} // namespace
