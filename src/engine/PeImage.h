// The PE check: a DLL whose headers place its section table or sections
// past the end of the file (a partial download, a copy cut short) is
// refused before Windows maps it. The check reads the headers alone.
#ifndef TAVIK4R_ENGINE_PEIMAGE_H
#define TAVIK4R_ENGINE_PEIMAGE_H

#include <string>

#include "engine/ImageFile.h"

namespace Tavik {

// Whether the file starts with the "MZ" of a Windows executable.
bool isPeImage(ImageFile& file);
// Empty when everything the headers describe lies inside the file;
// otherwise what lies outside it.
std::string peImageProblem(ImageFile& file);

}  // namespace Tavik

#endif
