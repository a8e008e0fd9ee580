#include "staff/widgets/tfmpower.h"
