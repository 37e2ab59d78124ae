/*
 * Classifies a path with stat alone and never opens it; on Windows, names the system turns into
 * devices are caught by their spelling first, since such names need not exist as files.
 */
#include "engine/FileKind.h"

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <cctype>
#endif

namespace Tavik {

#ifdef _WIN32

namespace {
bool startsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Windows opens a device for these names in any folder and with any
// extension ("C:\\data\\nul.dll" is NUL), and for the \\.\ namespace.
bool isDeviceName(const std::string& path) {
  if (startsWith(path, "\\\\.\\") || startsWith(path, "//./") ||
      startsWith(path, "\\\\?\\GLOBALROOT"))
    return true;
  const std::string::size_type slash = path.find_last_of("\\/:");
  std::string name = upper(
      slash == std::string::npos ? path : path.substr(slash + 1));
  // Everything from the first dot is dropped and trailing spaces are trimmed, so "nul.tar.gz" and
  // "COM1 .txt" both reduce to a device name.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" ||
      name == "CONIN$" || name == "CONOUT$")
    return true;
  // COM and LPT count only with a single digit from 1 to 9: "COM1" is a device, but "COM10" and
  // "COM0" are not.
  return name.size() == 4 && (startsWith(name, "COM") || startsWith(name, "LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}
}  // namespace

FileKind fileKind(const std::string& path) {
  if (isDeviceName(path)) return FileKind::Device;
  struct _stat64 info;
  if (_stat64(path.c_str(), &info) != 0) return FileKind::Missing;
  if (info.st_mode & _S_IFDIR) return FileKind::Folder;
  if (info.st_mode & _S_IFREG) return FileKind::Regular;
  // Anything stat reports as neither a folder nor a regular file is treated as a device.
  return FileKind::Device;
}

#else

FileKind fileKind(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return FileKind::Missing;
  if (S_ISDIR(info.st_mode)) return FileKind::Folder;
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
  return FileKind::Device;
}

#endif

}  // namespace Tavik
