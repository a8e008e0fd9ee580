#include "folders/foldercommands.h"
