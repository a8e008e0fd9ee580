#include "orders/ordereditrecord.h"
