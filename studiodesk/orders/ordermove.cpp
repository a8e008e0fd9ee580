#include "orders/ordermove.h"
