#include "orders/widgets/tfmpropert.h"
