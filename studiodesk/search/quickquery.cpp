#include "search/quickquery.h"
