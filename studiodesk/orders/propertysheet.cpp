#include "orders/propertysheet.h"
