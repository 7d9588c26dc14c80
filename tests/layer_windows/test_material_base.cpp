// The material base: groups, filter, what the selection hands back, the editor's saving
// and the shipped file.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "layer_windows/material_base.h"
#include "model/paths.h"
#include "platform/data_packet.h"
#include "platform/data_packet_model.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// Tests here build a four-row base in a temporary installed folder, load it through the selection
// logic or the editor logic, and compare what comes back with the rows written. Nothing is
// installed by the fixture itself: a test has to call installBase() before Load(), and the
// missing-file test depends on leaving that call out. The inherited environment supplies the
// temporary root and the scripted ui, which records messages and questions and answers from a
// queue. The last test stands apart and reads the shipped file from the source folder.
class MaterialBase : public test::IsolatedEnvironment {
protected:
    // A small base in the installed folder: groups interleaved, one value missing.
    void installBase()
    {
        TDataPacket table = materials::EmptyTable();
        struct Row {
            const char* group;
            const char* name;
            double lambdaA, lambdaB, sA, sB;
        };
        // The order matters. The two brick rows are split by a concrete one, so grouping has to
        // merge rows that are not adjacent, and the first-appearance order (brick, concrete,
        // insulation) differs from the order by name (concrete, brick, insulation).
        const Row rows[] = {
            {"Кирпичная кладка", "Кирпич глиняный обыкновенный", 0.7, 0.81, 9.2, 10.12},
            {"Бетоны", "Железобетон", 1.92, 2.04, 17.98, 18.95},
            {"Кирпичная кладка", "Кладка из КИРПИЧА силикатного", 0.76, 0.87, 9.77, 10.9},
            {"Теплоизоляция", "Пенополистирол", 0.0415, 0.05, 0, 0},
        };
        for (const Row& r : rows) {
            const int row = table.AppendRow();
            // Cells are addressed by column name, so these strings must match the table's own
            // spelling exactly.
            table.SetValue(row, QStringLiteral("Klasifikaciay"), QString::fromUtf8(r.group));
            table.SetValue(row, QStringLiteral("Materials"), QString::fromUtf8(r.name));
            table.SetValue(row, QStringLiteral("Plotnost"), 1800);
            table.SetValue(row, QStringLiteral("Teploprovodnost A"), r.lambdaA);
            table.SetValue(row, QStringLiteral("Teploprovodnost B"), r.lambdaB);
            // A zero in the row means "no value": both cells stay unset instead of receiving 0,
            // which gives the foam row its missing heat absorption.
            if (r.sA > 0) {
                table.SetValue(row, QStringLiteral("Teplousv A"), r.sA);
                table.SetValue(row, QStringLiteral("Teplousv B"), r.sB);
            }
            table.SetValue(row, QStringLiteral("Paroproniaemost AB"), 0.11);
        }
        // The folder has to exist before the save; mkpath also creates any missing parents.
        QDir().mkpath(installed());
        table.SaveToFile(installed() + QStringLiteral("/newteplmaterial.xml"));
    }
    QString installed() const { return tempRoot.path() + QStringLiteral("/installed"); }
};

TEST_F(MaterialBase, GroupsInOrderOfFirstAppearanceAndFilterInAnyCase)
{
    installBase();
    TMatrVibLogic logic;
    ASSERT_TRUE(logic.Load());
    ASSERT_EQ(logic.Groups().Count(), 3);
    EXPECT_EQ(logic.Groups().Group(0).name, QStringLiteral("Кирпичная кладка"));
    EXPECT_EQ(logic.Groups().Group(0).materials.size(), 2u);
    EXPECT_EQ(logic.Groups().Group(1).name, QStringLiteral("Бетоны"));
    // SeekGroup compares the exact name: the same word in lower case finds nothing, unlike Filter.
    EXPECT_NE(logic.Groups().SeekGroup(QStringLiteral("Теплоизоляция")), nullptr);
    EXPECT_EQ(logic.Groups().SeekGroup(QStringLiteral("теплоизоляция")), nullptr);

    // The list shows its groups by name.
    const auto all = logic.Filter(QString());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, QStringLiteral("Бетоны"));

    // The surrounding spaces are dropped and case is ignored, so "кирп" finds both "Кирпич" and
    // "КИРПИЧА". Groups without a match are left out of the result.
    const auto bricks = logic.Filter(QStringLiteral("  кирп "));
    ASSERT_EQ(bricks.size(), 1u);
    ASSERT_EQ(bricks[0].materials.size(), 2u);
    EXPECT_EQ(bricks[0].materials[1]->FMaterialName, QStringLiteral("Кладка из КИРПИЧА силикатного"));
    EXPECT_TRUE(logic.Filter(QStringLiteral("дерево")).empty());
}

TEST_F(MaterialBase, TicksOutliveTheFilterAndComeInListOrder)
{
    installBase();
    TMatrVibLogic logic;
    ASSERT_TRUE(logic.Load());
    // The pointers are copied out of a temporary filter result and used after it is gone, so they
    // must refer to the loaded base, not to the filtered list.
    const TMaterial* foam = logic.Filter(QStringLiteral("пено"))[0].materials[0];
    const TMaterial* concrete = logic.Filter(QStringLiteral("железо"))[0].materials[0];
    const TMaterial* brick = logic.Filter(QStringLiteral("глин"))[0].materials[0];
    logic.SetTicked(foam, true);
    logic.SetTicked(brick, true);
    logic.SetTicked(concrete, true);
    // Unticking and ticking again must leave a single entry for the foam. With the brick unticked
    // last, two ticks remain: concrete and foam.
    logic.SetTicked(foam, false);
    logic.SetTicked(foam, true);
    logic.SetTicked(brick, false);
    // In the order the unfiltered list shows them (groups by name), whatever the order
    // of ticking and whatever the filter shows now.
    EXPECT_TRUE(logic.Filter(QStringLiteral("кирп")).size() == 1);
    const std::vector<const TMaterial*> ticked = logic.Ticked();
    ASSERT_EQ(ticked.size(), 2u);
    EXPECT_EQ(ticked[0], concrete); // "Бетоны"
    EXPECT_EQ(ticked[1], foam); // "Теплоизоляция"
    EXPECT_FALSE(logic.IsTicked(brick));
    // The base read again has new materials: no tick points at the old ones.
    ASSERT_TRUE(logic.Load());
    EXPECT_TRUE(logic.Ticked().empty());
}

TEST_F(MaterialBase, EditorHeaderBandsCarryTheGroupTitles)
{
    const QList<QStringList> bands = TTeplHarMatLogic::HeaderBands();
    // Bands run parallel to Columns(), one list of captions per column; the check comes first
    // because the lambda below indexes bands with a column number.
    ASSERT_EQ(bands.size(), TTeplHarMatLogic::Columns().size());
    // Joins a column's captions from the outer title to the inner one, with the markup stripped by
    // HeaderText. The number of levels varies: three for "Teploprovodnost B", two for
    // "UdTeploemkost", one for column 0.
    const auto plain = [&](int aColumn) {
        QStringList texts;
        for (const QString& caption : bands[aColumn])
            texts << TDataPacketModel::HeaderText(caption);
        return texts.join(QStringLiteral(" / "));
    };
    const int column = static_cast<int>(TTeplHarMatLogic::Columns().indexOf(QStringLiteral("Teploprovodnost B")));
    EXPECT_EQ(plain(column),
        QStringLiteral("Расчетные коэффициенты (при условиях эксплуатации по СНиП 23-02) / "
                       "теплопроводности, Вт/(м х°С) / Б"));
    EXPECT_EQ(plain(static_cast<int>(TTeplHarMatLogic::Columns().indexOf(QStringLiteral("UdTeploemkost")))),
        QStringLiteral("Характеристики материалов в сухом состоянии / удельная теплоемкость, кДж/(кг х°С)"));
    EXPECT_EQ(plain(static_cast<int>(TTeplHarMatLogic::Columns().indexOf(QStringLiteral("KTepriTemp 10")))),
        QStringLiteral("Коэффициенты теплопроводности при температурах, Вт/(м х°С) / 10 °С"));
    EXPECT_EQ(plain(0), QStringLiteral("Классифицировать  как..."));
    // The raw caption keeps its markup; only the text passed through HeaderText is plain.
    EXPECT_EQ(bands[0][0], QStringLiteral("<B><FONT color=\"#FF0000\">Классифицировать  как...</FONT></B>"));
}

TEST_F(MaterialBase, TakesTheValuesOfConditionAOrB)
{
    installBase();
    TMatrVibLogic logic;
    ASSERT_TRUE(logic.Load());
    const TMaterial& brick = *logic.Groups().Group(0).materials[0];
    // The condition selects the pair of values: A gives 0.7 and 9.2, B gives 0.81 and 10.12.
    // Vapour permeability has one column for both.
    const TSelectMaterial a = TMatrVibLogic::Take(brick, TMaterialCondition::A);
    const TSelectMaterial b = TMatrVibLogic::Take(brick, TMaterialCondition::B);
    EXPECT_EQ(a.Name, QStringLiteral("Кирпич глиняный обыкновенный"));
    EXPECT_DOUBLE_EQ(a.Lamda, 0.7);
    EXPECT_DOUBLE_EQ(a.Teplous, 9.2);
    EXPECT_DOUBLE_EQ(b.Lamda, 0.81);
    EXPECT_DOUBLE_EQ(b.Teplous, 10.12);
    EXPECT_DOUBLE_EQ(b.Paropronic, 0.11);
    // Display text uses a decimal comma and no padding zeros, so 0.7 reads "0,7" and not "0,700".
    EXPECT_EQ(TMatrVibLogic::Texts(brick)[TMatrVibLogic::colLambdaA], QStringLiteral("0,7"));

    // The list shows three decimals and hands back what it shows; a missing heat
    // absorption is 0, in a replacement 0.1.
    const TMaterial& foam = *logic.Groups().Group(2).materials[0];
    // The stored 0.0415 comes back as 0.042, rounded to three decimals.
    EXPECT_DOUBLE_EQ(TMatrVibLogic::Take(foam, TMaterialCondition::A).Lamda, 0.042);
    EXPECT_DOUBLE_EQ(TMatrVibLogic::Take(foam, TMaterialCondition::A).Teplous, 0);
}

TEST_F(MaterialBase, MissingFileIsReportedWithTheInstalledPath)
{
    // No base is installed here, so Load() returns false, leaves the groups empty and reports
    // once.
    TMatrVibLogic logic;
    EXPECT_FALSE(logic.Load());
    EXPECT_EQ(logic.Groups().Count(), 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral("Недоступен файл: ") + installed()))
        << ui->messages[0].text.toStdString();
}

TEST_F(MaterialBase, EditorWritesToTheUserFolderAndAsksBeforeDropping)
{
    installBase();
    // Taken before the editor runs, so the comparison further down can show that saving left the
    // installed file untouched.
    const QByteArray installedBytes = [&] {
        QFile f(installed() + QStringLiteral("/newteplmaterial.xml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    TTeplHarMatLogic editor;
    editor.Load();
    EXPECT_FALSE(editor.Ready()); // nothing changed, nothing written
    // One changed cell, 0.7 to 0.65, is what the footer below counts as "1".
    editor.Table().Packet().SetValue(0, QStringLiteral("Teploprovodnost A"), 0.65);

    // The answer has to be queued before CanClose() asks. Refusing to close keeps the edit, which
    // the later Ready() then writes.
    ui->taskAnswers.push_back({101, -1}); // "Нет"
    EXPECT_FALSE(editor.CanClose());
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(ui->taskRequests[0].footer, QStringLiteral("1 изменение(й), будут потеряны."));
    EXPECT_EQ(ui->taskRequests[0].content,
        QStringLiteral("Изменения не будут сохранены. Завершить работы с базой без сохранения?"));

    EXPECT_TRUE(editor.Ready());
    const QString user = TPathForZorvan::ПутькБазеПользоват() + QStringLiteral("newteplmaterial.xml");
    EXPECT_EQ(editor.FileName(), user);
    QFile installedFile(installed() + QStringLiteral("/newteplmaterial.xml"));
    ASSERT_TRUE(installedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(installedFile.readAll(), installedBytes);

    // Both files exist now, and a fresh load takes the user's copy over the installed one, so the
    // edited 0.65 appears.
    TMatrVibLogic logic;
    ASSERT_TRUE(logic.Load());
    EXPECT_EQ(logic.FileName(), user);
    EXPECT_DOUBLE_EQ(logic.Groups().Group(0).materials[0]->FTeploprovodnostA, 0.65);
}

TEST(ShippedMaterialBase, ParsesWithEveryMaterialOfTheTable)
{
    TDataPacket table;
    table.LoadFromFile(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/newteplmaterial.xml"));
    // The exact count means that adding or removing a shipped material requires a change here too.
    EXPECT_EQ(table.RowCount(), 234);
    for (const QString& field : materials::Fields())
        EXPECT_GE(table.FieldIndex(field), 0) << field.toStdString();
    // Row 1 of the table: expanded polystyrene up to 10 kg/m³.
    EXPECT_EQ(table.Value(0, QStringLiteral("Materials")).toString(),
        QStringLiteral("Плиты из пенополистирола, до 10 кг/м³"));
    EXPECT_DOUBLE_EQ(table.Value(0, QStringLiteral("Teploprovodnost B")).toDouble(), 0.059);
    EXPECT_DOUBLE_EQ(table.Value(0, QStringLiteral("Teplousv A")).toDouble(), 0.23);
    // Written by the program's own writer: reading and writing gives the same bytes.
    QFile file(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/newteplmaterial.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The table is saved unmodified, so even a change of formatting in the shipped file, with the
    // same values, would fail this comparison.
    EXPECT_EQ(table.SaveToBytes(), file.readAll());
}

} // namespace
