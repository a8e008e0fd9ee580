#include "core/desktop.h"
