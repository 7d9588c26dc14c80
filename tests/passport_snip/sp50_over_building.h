#pragma once
// The SP 50.13330.2012 passport of a SNiP test building (norm_buildings.h) as a new user
// takes it: the heat losses calculated, the record filled from the model with its
// proposals kept, the building's settlement radiation given, the passport calculated.

#include <gtest/gtest.h>

#include <memory>

#include "calc/calc_driver.h"
#include "climate/solar_record.h"
#include "model/passport_data.h"
#include "passport_snip/norm_buildings.h"
#include "passport_sp50/energo_calc.h"

namespace zorvan::test {

// The building's record after the passport's calculation; a failed step is a test
// failure and gives null.
inline std::shared_ptr<IДанЭнергоПаспорта> RunSp50Passport(TSnipBuilding& aBuilding)
{
    TZorvan_Obj& project = *aBuilding.project;
    project.ПроверитьВысоты();
    project.ПосчитатьВысотуЭтажа();
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(project, nullptr, aBuilding.model->settings, result);
    EXPECT_TRUE(result);
    if (!result)
        return nullptr;
    std::shared_ptr<IДанЭнергоПаспорта> record = project.ДанныеЭнергоПаспорта;
    const std::shared_ptr<IПроект> adapter = project.GetInterface();
    const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, adapter, project.GetСlimatology(), protocol);
    auto solar = std::make_shared<TСолнечРадImpl>();
    const TSnipSunRecord& sun = aBuilding.sun;
    solar->SetНаселенныйПункт(sun.Name);
    solar->SetВеличСолнечРадС(sun.C);
    solar->SetВеличСолнечРадСВ(sun.CVCZ);
    solar->SetВеличСолнечРадВЗ(sun.VZ);
    solar->SetВеличСолнечРадЮВЮЗ(sun.UVUZ);
    solar->SetВеличСолнечРадЮ(sun.U);
    solar->SetВеличСолнечРадГор(sun.GorPol);
    record->SetСолнечРад(solar);
    const bool calculated = TZorvanEnergoCalc::CalcЭнергоПаспорт(record, adapter, solar, protocol);
    EXPECT_TRUE(calculated);
    return calculated ? record : nullptr;
}

} // namespace zorvan::test
