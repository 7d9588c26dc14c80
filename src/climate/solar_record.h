#pragma once
// Solar radiation of one settlement: the radiation that reaches surfaces of six
// orientations, in the unit of the solar radiation base, and the solar heat gain of a
// building's windows and skylights worked out from them. The energy-passport record
// holds one; the passport wizards fill it from the solar radiation base.

#include <QString>

#include <memory>

class IСолнечРад {
public:
    virtual ~IСолнечРад() = default;
    virtual double GetВеличСолнечРадС() = 0;
    virtual double GetВеличСолнечРадЮ() = 0;
    virtual double GetВеличСолнечРадЮВЮЗ() = 0;
    virtual double GetВеличСолнечРадВЗ() = 0;
    virtual double GetВеличСолнечРадСВ() = 0;
    virtual double GetВеличСолнечРадГор() = 0;
    virtual QString GetНаселенныйПункт() = 0;
    virtual void SetВеличСолнечРадС(double aValue) = 0;
    virtual void SetВеличСолнечРадЮ(double aValue) = 0;
    virtual void SetВеличСолнечРадЮВЮЗ(double aValue) = 0;
    virtual void SetВеличСолнечРадВЗ(double aValue) = 0;
    virtual void SetВеличСолнечРадСВ(double aValue) = 0;
    virtual void SetВеличСолнечРадГор(double aValue) = 0;
    virtual void SetНаселенныйПункт(const QString& aValue) = 0;
    // Solar heat gain through windows plus skylights:
    //   (a6·ВЗ + a7·С + a8·СВ + a9·Ю + a10·ЮВЮЗ) · a1 · a2 + a3 · a4 · a5 · Гор
    // a1, a2: relative penetration and shading coefficients of the windows; a3, a4: the
    // same of the skylights; a5: skylight area; a6..a10: window areas facing east plus
    // west, north, north-east plus north-west, south, south-east plus south-west.
    virtual double ТеплопоступленияОтСолнечнойРадиации(
        double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9, double a10)
        = 0;
};

class TСолнечРадImpl : public IСолнечРад {
public:
    // All six values 0, the name empty.
    TСолнечРадImpl() = default;

    double GetВеличСолнечРадС() override { return FВеличСолнечРадС; }
    double GetВеличСолнечРадЮ() override { return FВеличСолнечРадЮ; }
    double GetВеличСолнечРадЮВЮЗ() override { return FВеличСолнечРадЮВЮЗ; }
    double GetВеличСолнечРадВЗ() override { return FВеличСолнечРадВЗ; }
    double GetВеличСолнечРадСВ() override { return FВеличСолнечРадСВ; }
    double GetВеличСолнечРадГор() override { return FВеличСолнечРадГор; }
    QString GetНаселенныйПункт() override { return FНаселенныйПункт; }
    void SetВеличСолнечРадС(double aValue) override { FВеличСолнечРадС = aValue; }
    void SetВеличСолнечРадЮ(double aValue) override { FВеличСолнечРадЮ = aValue; }
    void SetВеличСолнечРадЮВЮЗ(double aValue) override { FВеличСолнечРадЮВЮЗ = aValue; }
    void SetВеличСолнечРадВЗ(double aValue) override { FВеличСолнечРадВЗ = aValue; }
    void SetВеличСолнечРадСВ(double aValue) override { FВеличСолнечРадСВ = aValue; }
    void SetВеличСолнечРадГор(double aValue) override { FВеличСолнечРадГор = aValue; }
    void SetНаселенныйПункт(const QString& aValue) override { FНаселенныйПункт = aValue; }
    double ТеплопоступленияОтСолнечнойРадиации(double a1, double a2, double a3, double a4, double a5, double a6,
        double a7, double a8, double a9, double a10) override;

private:
    double FВеличСолнечРадС = 0; // north
    double FВеличСолнечРадЮ = 0; // south
    double FВеличСолнечРадЮВЮЗ = 0; // south-east and south-west
    double FВеличСолнечРадВЗ = 0; // east and west
    double FВеличСолнечРадСВ = 0; // north-east and north-west
    double FВеличСолнечРадГор = 0; // horizontal surface
    QString FНаселенныйПункт;
};
