#pragma once
// The decimal spin box moved to the platform's widgets so that the passport windows
// share it; this name stays for the pages.
#include "platform/ui/decimal_spin_box.h"
