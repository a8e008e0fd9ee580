#include "search/findquery.h"
