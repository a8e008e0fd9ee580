#include "staff/widgets/tfmselectstaff.h"
