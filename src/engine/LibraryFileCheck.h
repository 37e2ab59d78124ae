// What makes a library file unfit to hand to the system's loader, found
// before it sees the file: a FIFO or device would hang the load, a folder is
// no library, and a file cut short would crash the process while it is
// mapped.
#ifndef TAVIK4R_ENGINE_LIBRARYFILECHECK_H
#define TAVIK4R_ENGINE_LIBRARYFILECHECK_H

#include <string>

namespace Tavik {

// Empty when the file may be loaded (a path with nothing there, and on
// POSIX a bare name, are left to the loader, which searches its own folders);
// otherwise why not, as a sentence without a capital or full stop.
std::string libraryFileProblem(const std::string& path);

}  // namespace Tavik

#endif
