#include "folders/widgets/tfmfolderpropert.h"
