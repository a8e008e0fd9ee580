#include "staff/rightsmask.h"
