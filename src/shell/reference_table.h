#pragma once
// The reference tables moved below the shell so that the passport's solar radiation
// base can use them; this name stays for the shell's editors.
#include "model/reference_table.h"
