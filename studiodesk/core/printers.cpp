#include "core/printers.h"
