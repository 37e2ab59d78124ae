// What the loader checks and asks of the system besides loading: the longest
// path, the decorated export names, and the checks of a library file made
// before the system's loader sees it.
#ifndef TAVIK4R_ENGINE_LIBRARYHANDLE_H
#define TAVIK4R_ENGINE_LIBRARYHANDLE_H

#include <cstddef>
#include <string>

namespace Tavik {

// The longest path, in bytes of the multibyte encoding, that the system's
// library and file functions take.
std::size_t maxPathLength();

// "_" + name + "@" + argument bytes: the name a 32-bit stdcall export has.
std::string decoratedExportName(const std::string& name, int offset);

// Empty when the file may be loaded (a path with nothing there, and on POSIX
// a bare name, are left to the loader, which searches its own folders);
// otherwise why not: a FIFO or device would hang the load, a folder is no
// library, a file cut short would crash the process while it is mapped.
std::string libraryFileProblem(const std::string& path);

// What a Windows load failure means for the library at path, for the codes
// users meet: 193, a file that is no DLL or one built for another
// architecture (a 32-bit engine in 64-bit R); 126, a missing library or a
// missing DLL it depends on. Empty for other codes.
std::string explainLoadFailure(unsigned long code, const std::string& path);

}  // namespace Tavik

#endif
