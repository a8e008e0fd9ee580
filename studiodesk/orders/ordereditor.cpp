#include "orders/ordereditor.h"
