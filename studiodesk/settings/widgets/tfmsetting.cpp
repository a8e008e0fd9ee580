#include "settings/widgets/tfmsetting.h"
