#include "core/widgets/qtdesktop.h"
