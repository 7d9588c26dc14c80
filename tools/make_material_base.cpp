// Builds the shipped material base "newteplmaterial.xml" from the material table of
// SP 50.13330.2012 (materials_sp50_2012_t1.csv of the shared data) with the program's
// own data-packet writer, so the shipped file is exactly what the program writes.
//
//   make_material_base <materials_sp50_2012_t1.csv> <output newteplmaterial.xml>
//
// tools/README.md maps each column to its field.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

#include "layer_windows/material_base.h"
#include "platform/data_packet.h"

namespace {

// One CSV record: fields separated by ",", a field in double quotes may hold commas
// and doubled quotes.
QStringList splitRecord(const QString& aLine)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < aLine.size(); ++i) {
        const QChar c = aLine[i];
        if (quoted) {
            if (c == u'"' && i + 1 < aLine.size() && aLine[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

int fail(const QString& aMessage)
{
    std::fprintf(stderr, "%s\n", aMessage.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("Запуск: make_material_base <materials_sp50_2012_t1.csv> <newteplmaterial.xml>"));
    QFile csv(args[1]);
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("Не удалось открыть ") + args[1]);
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return fail(QStringLiteral("Пустая таблица ") + args[1]);
    const QStringList header = splitRecord(lines.first());
    const auto column = [&header](const char* aName) {
        const int index = static_cast<int>(header.indexOf(QString::fromLatin1(aName)));
        if (index < 0)
            throw zorvan::DataPacketError(QStringLiteral("В таблице нет столбца ") + QString::fromLatin1(aName));
        return index;
    };

    try {
        zorvan::TDataPacket table = zorvan::materials::EmptyTable();
        const int group = column("group");
        const int subgroup = column("subgroup");
        const int densityMin = column("density_min_kg_m3");
        const int densityMax = column("density_max_kg_m3");
        // field ← column, copied as written (an empty cell stays null).
        const std::pair<const char*, const char*> copied[] = {
            {"Materials", "name"},
            {"UdTeploemkost", "c0_kj_kg_c"},
            {"KTeploprovodnost", "lambda0_w_m_c"},
            {"MasSodVlag A", "w_a_pct"},
            {"MasSodVlag B", "w_b_pct"},
            {"Teploprovodnost A", "lambda_a_w_m_c"},
            {"Teploprovodnost B", "lambda_b_w_m_c"},
            {"Teplousv A", "s_a_w_m2_c"},
            {"Teplousv B", "s_b_w_m2_c"},
            {"Paroproniaemost AB", "mu_mg_m_h_pa"},
        };
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList cells = splitRecord(lines[i].trimmed());
            if (cells.size() != header.size())
                return fail(
                    QStringLiteral("Строка %1: %2 ячеек вместо %3").arg(i + 1).arg(cells.size()).arg(header.size()));
            const int row = table.AppendRow();
            const QString sub = cells[subgroup].trimmed();
            table.SetValue(row, QStringLiteral("Klasifikaciay"),
                sub.isEmpty() ? cells[group] : cells[group] + QStringLiteral(". ") + sub);
            for (const auto& [field, name] : copied)
                table.SetValue(row, QString::fromLatin1(field), cells[column(name)].trimmed());
            // A density range ("10–12") is taken at its middle; "до 10" at its upper end.
            const QString low = cells[densityMin].trimmed();
            const QString high = cells[densityMax].trimmed();
            if (!high.isEmpty())
                table.SetValue(row, QStringLiteral("Plotnost"),
                    low.isEmpty() ? high.toDouble() : (low.toDouble() + high.toDouble()) / 2);
        }
        table.SaveToFile(args[2]);
        std::printf("%d materials written to %s\n", table.RowCount(), args[2].toUtf8().constData());
    } catch (const zorvan::Exception& error) {
        return fail(error.message());
    }
    return 0;
}
