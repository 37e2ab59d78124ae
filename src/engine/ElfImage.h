// The ELF check: a library whose headers place segments or sections past
// the end of the file (a partial download, a copy cut short) is mapped by
// the system's loader all the same, and reading the missing pages kills the
// process with SIGBUS. The check reads the headers alone.
#ifndef TAVIK4R_ENGINE_ELFIMAGE_H
#define TAVIK4R_ENGINE_ELFIMAGE_H

#include <string>

#include "engine/ImageFile.h"

namespace Tavik {

// Whether the file starts with the ELF magic number.
bool isElfImage(ImageFile& file);
// Empty when everything the headers describe lies inside the file;
// otherwise what lies outside it.
std::string elfImageProblem(ImageFile& file);

}  // namespace Tavik

#endif
