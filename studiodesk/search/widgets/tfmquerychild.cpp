#include "search/widgets/tfmquerychild.h"
