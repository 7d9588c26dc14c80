#pragma once
// Shared compositions of the layer-calculation tests. The layer conductivities are
// binary fractions (0.5, 0.0625), so the single-precision fields hold them exactly
// and the expected values can be worked out by hand without float noise.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

#include "layers/layer_composition.h"
#include "layers/norm_table.h"

// Readable failure output: gtest finds these through the argument's namespace.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
[[maybe_unused]] static void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << "[\n";
    for (const QString& line : lines)
        *os << "  \"" << line.toStdString() << "\"\n";
    *os << "]";
}

inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Puts the process-wide norm table back into its start-up state (tв 22, tсм 5,
// tн −22, tр 8, public building), since calculations reload it.
inline void ResetNormTable()
{
    TНормДанныеОгражденияЛист::Instance().ЗагрузитьДанные(22, 5, -22, 8, 0);
}

// An outside wall of a residential building:
//   tв 20, tн −26, φ 55 %, tот −3.1, zот 214, αв and αн unset (8.7 and 23), r 1;
//   "Штукатурка"  λ 0.5,    25 mm, μ 0.125 -> R 0.05, Rп 0.2
//   "Кирпич"      λ 0.5,   250 mm, μ 0.125 -> R 0.5,  Rп 2.0
//   "Утеплитель"  λ 0.0625 125 mm, μ 0.5   -> R 2.0,  Rп 0.25
// R = 1/8.7 + 0.05 + 0.5 + 2.0 + 1/23 = 0.1149425287 + 2.55 + 0.0434782609 = 2.7084207896
inline void FillWall(TLayersB& aLayers)
{
    aLayers.SetИмяОграждения(U("Стена наружная"));
    aLayers.ТипЗданияСтр = U("Жилое,Лечебно-проф. и детск, школа, интернат");
    aLayers.ТемперВнутр = 20;
    aLayers.ТемперНар = -26;
    aLayers.ОтноситВлажнПомещ = 55;
    aLayers.ТемпОтопитПериод = -3.1;
    aLayers.ОтопитПериод = 214;
    TLayer* штукатурка = aLayers.Add(U("Штукатурка"), 0.5f, 25);
    штукатурка->КоэфПаропрониц = 0.125f;
    TLayer* кирпич = aLayers.Add(U("Кирпич"), 0.5f, 250);
    кирпич->КоэфПаропрониц = 0.125f;
    TLayer* утеплитель = aLayers.Add(U("Утеплитель"), 0.0625f, 125);
    утеплитель->КоэфПаропрониц = 0.5f;
}

inline constexpr double kWallR = 1 / 8.7 + 0.05 + 0.5 + 2.0 + 1.0 / 23; // 2.7084207896

class CalcTest : public ::testing::Test {
protected:
    void SetUp() override { ResetNormTable(); }
    void TearDown() override { ResetNormTable(); }
};
