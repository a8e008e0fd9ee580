#pragma once

namespace sd {

// glibc looks at /etc/localtime again on every local-time conversion while TZ is unset; a list of
// 100,000 orders converts several dates per row. Naming the same file in TZ makes glibc read it once
// and keeps the zone the machine is set to. A TZ the user chose is left as it is.
// Call before any thread starts: it changes the environment.
bool settleLocalTimeZone();

} // namespace sd
