#include "studiodesk/core/localtimezone.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace sd {

bool settleLocalTimeZone()
{
    if (std::getenv("TZ") != nullptr)
        return false;
    if (::access("/etc/localtime", R_OK) != 0)
        return false;
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
    return true;
}

} // namespace sd
