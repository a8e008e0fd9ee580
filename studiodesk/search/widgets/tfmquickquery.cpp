#include "search/widgets/tfmquickquery.h"
