#include "model/passport_data.h"
