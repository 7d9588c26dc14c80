#include "climate/solar_record.h"

double TСолнечРадImpl::ТеплопоступленияОтСолнечнойРадиации(
    double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10)
{
    // The passport's figures were always worked out in extended precision and rounded
    // once at the end; the order of the terms is kept so the last digits agree too.
    using L = long double;
    const L окна = L(a6) * FВеличСолнечРадВЗ + L(a7) * FВеличСолнечРадС + L(a8) * FВеличСолнечРадСВ
        + L(a9) * FВеличСолнечРадЮ + L(a10) * FВеличСолнечРадЮВЮЗ;
    const L фонари = L(a3) * a4 * a5 * FВеличСолнечРадГор;
    return static_cast<double>(окна * (L(a1) * a2) + фонари);
}
