#include "staff/widgets/tfmrights.h"
