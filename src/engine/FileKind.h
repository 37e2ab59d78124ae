// What a path names, asked without opening it: opening a FIFO blocks until a
// writer comes and a device may never end, so neither may reach the loader.
#ifndef TAVIK4R_ENGINE_FILEKIND_H
#define TAVIK4R_ENGINE_FILEKIND_H

#include <string>

namespace Tavik {

enum class FileKind {
  Missing,  // nothing there, or nothing the system would tell
  Regular,
  Folder,
  Device  // a FIFO, socket or device; on Windows also CON, NUL, COM1, \\.\...
};

FileKind fileKind(const std::string& path);

}  // namespace Tavik

#endif
