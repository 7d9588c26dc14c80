#include "climate/solar_record.h"
