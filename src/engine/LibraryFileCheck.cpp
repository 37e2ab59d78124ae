#include "engine/LibraryFileCheck.h"

#include "engine/ElfImage.h"
#include "engine/FileKind.h"
#include "engine/ImageFile.h"
#include "engine/PeImage.h"

namespace Tavik {

std::string libraryFileProblem(const std::string& path) {
#ifndef _WIN32
  // A name without a slash is searched for in the system's library folders,
  // never in the current one: a file of that name here is not what loads.
  if (path.find('/') == std::string::npos) return "";
#endif
  const FileKind kind = fileKind(path);
  if (kind == FileKind::Missing) return "";
  if (kind != FileKind::Regular)
    return std::string("the path names ") +
           (kind == FileKind::Folder ? "a folder" : "a FIFO or device") +
           ", not a library file";
  ImageFile file(path);
  if (!file.isOpen()) return "";  // the loader says why it can't read it
  std::string problem;
  if (isElfImage(file))
    problem = elfImageProblem(file);
  else if (isPeImage(file))
    problem = peImageProblem(file);
  if (problem.empty()) return "";
  return "the file is damaged or incomplete: " + problem;
}

}  // namespace Tavik
