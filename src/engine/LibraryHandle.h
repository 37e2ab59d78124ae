// What the loader asks of the system besides loading: the longest path and
// the decorated export names.
#ifndef TAVIK4R_ENGINE_LIBRARYHANDLE_H
#define TAVIK4R_ENGINE_LIBRARYHANDLE_H

#include <limits.h>

#include <cstddef>
#include <string>

namespace Tavik {

// The longest path, in bytes of the multibyte encoding, that the system's
// library and file functions take.
inline std::size_t maxPathLength() {
#ifdef _WIN32
  // R declares itself long-path aware on Windows.
  return 32767;
#else
  return PATH_MAX - 1;
#endif
}

// "_" + name + "@" + argument bytes: the name a 32-bit stdcall export has.
inline std::string decoratedExportName(const std::string& name, int offset) {
  return "_" + name + "@" + std::to_string(offset);
}

}  // namespace Tavik

#endif
