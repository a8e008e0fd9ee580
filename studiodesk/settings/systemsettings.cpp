#include "settings/systemsettings.h"
