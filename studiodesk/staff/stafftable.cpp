#include "staff/stafftable.h"
