#include "orders/widgets/tfmchoisedate.h"
