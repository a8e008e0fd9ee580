#include "staff/staffchooser.h"
