#include "core/widgets/qtprinters.h"
