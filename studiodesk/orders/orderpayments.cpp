#include "orders/orderpayments.h"
