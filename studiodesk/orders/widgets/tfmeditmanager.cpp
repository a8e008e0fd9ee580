#include "orders/widgets/tfmeditmanager.h"
