#include "orders/contactlinks.h"
