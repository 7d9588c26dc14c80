#pragma once
// The solar radiation base of the SNiP passport's wizard: the one table both passports
// share ("Base_Soln_Rad.xml", TSolarBase), read from the first base folder that has it
// and written only to the user's base folder.

#include <memory>

#include "passport_snip/wizard.h"

// Reads the table; EZorvanException with the Russian reason when no base folder has it.
std::shared_ptr<ISnipSolarBase> MakeSnipSolarBase();
