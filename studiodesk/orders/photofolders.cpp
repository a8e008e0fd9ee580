#include "orders/photofolders.h"
