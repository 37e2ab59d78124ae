/*
 * Returns the system's id for the calling process, from GetCurrentProcessId or getpid.
 */
#include "engine/ProcessId.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace Tavik {

long currentProcessId() {
#ifdef _WIN32
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

}  // namespace Tavik
