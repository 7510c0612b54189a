#pragma once

namespace platform {

// Names the workstation's own zone file in TZ when TZ is unset. Without TZ, glibc looks at
// /etc/localtime again at every local-time conversion (a file-status call per date read or
// shown); with it, once. The zone stays the same. Call first thing in main(), before any thread.
void nameLocalTimeZone();

} // namespace platform
