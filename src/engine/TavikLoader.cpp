#include "engine/TavikLoader.h"

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <windows.h>

#include <cctype>
#else
#include <dlfcn.h>

#include <cerrno>
#endif

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/FileKind.h"
#include "engine/LibraryHandle.h"
#include "engine/TextConversion.h"

namespace Tavik {

namespace {

// Reads from a library file, bounds checked in 64 bits so offsets can't wrap.
class ImageFile {
 public:
  explicit ImageFile(const std::string& path)
      : file(std::fopen(path.c_str(), "rb")), bytes(0) {
    if (!file) return;
    // A library beyond 2 GB is no engine library; its size is not asked.
    const long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (end >= 0) {
      bytes = static_cast<std::uint64_t>(end);
    } else {
      std::fclose(file);
      file = nullptr;
    }
  }

  ~ImageFile() {
    if (file) std::fclose(file);
  }

  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  bool isOpen() const { return file != nullptr; }
  std::uint64_t size() const { return bytes; }

  bool holds(std::uint64_t offset, std::uint64_t length) const {
    return offset <= bytes && length <= bytes - offset;
  }

  bool read(std::uint64_t offset, void* out, std::size_t length) {
    if (!file || !holds(offset, length) || offset > 0x7FFFFFFF) return false;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
      return false;
    return std::fread(out, 1, length, file) == length;
  }

  // The complaint about a part that lies past the end of the file.
  std::string pastEnd(const std::string& what, std::uint64_t end) const {
    return what + " up to byte " + std::to_string(end) + ", but the file has " +
           std::to_string(bytes) + " bytes";
  }

 private:
  std::FILE* file;
  std::uint64_t bytes;
};

// Little- or big-endian unsigned integers of 2, 4 or 8 bytes.
std::uint64_t readUnsigned(const unsigned char* bytes, int count,
                           bool bigEndian = false) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) {
    const int at = bigEndian ? i : count - 1 - i;
    value = (value << 8) | bytes[at];
  }
  return value;
}

// Where the fields sit in the 32-bit and the 64-bit ELF layout.
struct ElfLayout {
  int word;  // bytes of an address or offset
  int headerSize;
  int phoff, shoff, phentsize, phnum, shentsize, shnum;
  int segmentSize, pOffset, pFilesz;
  int sectionSize, shType, shOffset, shSize;
};

const ElfLayout kElf32 = {4, 52, 28, 32, 42, 44, 46, 48, 32, 4, 16, 40, 4, 16, 20};
const ElfLayout kElf64 = {8, 64, 32, 40, 54, 56, 58, 60, 56, 8, 32, 64, 4, 24, 32};

// What the ELF headers place past the end of the file; empty when nothing.
std::string elfImageProblem(ImageFile& file) {
  unsigned char header[64] = {0};
  if (!file.read(0, header, 16)) return "the ELF header is cut short";
  const ElfLayout& l = header[4] == 2 ? kElf64 : kElf32;
  if (header[4] != 1 && header[4] != 2) return "";  // the loader refuses it
  const bool big = header[5] == 2;
  if (!file.read(0, header, l.headerSize))
    return file.pastEnd("the ELF header goes", l.headerSize);
  auto field = [&](const unsigned char* at, int offset, int count) {
    return readUnsigned(at + offset, count, big);
  };

  const std::uint64_t phoff = field(header, l.phoff, l.word);
  const std::uint64_t phentsize = field(header, l.phentsize, 2);
  const std::uint64_t phnum = field(header, l.phnum, 2);
  if (phnum > 0) {
    if (phentsize < static_cast<std::uint64_t>(l.segmentSize))
      return "the ELF header gives program headers of " +
             std::to_string(phentsize) + " bytes";
    if (!file.holds(phoff, phentsize * phnum))
      return file.pastEnd("the program headers go", phoff + phentsize * phnum);
  }
  for (std::uint64_t i = 0; i < phnum; ++i) {
    unsigned char segment[56];
    if (!file.read(phoff + i * phentsize, segment, l.segmentSize))
      return "a program header can't be read";
    const std::uint64_t offset = field(segment, l.pOffset, l.word);
    const std::uint64_t filesz = field(segment, l.pFilesz, l.word);
    if (!file.holds(offset, filesz))
      return file.pastEnd("segment " + std::to_string(i + 1) + " goes",
                          offset + filesz);
  }

  const std::uint64_t shoff = field(header, l.shoff, l.word);
  const std::uint64_t shentsize = field(header, l.shentsize, 2);
  std::uint64_t shnum = field(header, l.shnum, 2);
  if (shoff == 0) return "";
  if (shentsize < static_cast<std::uint64_t>(l.sectionSize))
    return "the ELF header gives section headers of " +
           std::to_string(shentsize) + " bytes";
  unsigned char section[64];
  // More than 0xFF00 sections: the count is the first section's size.
  if (shnum == 0) {
    if (!file.read(shoff, section, l.sectionSize))
      return file.pastEnd("the section headers go", shoff + shentsize);
    shnum = field(section, l.shSize, l.word);
  }
  if (shnum > file.size() / shentsize || !file.holds(shoff, shentsize * shnum))
    return file.pastEnd("the section headers go", shoff + shentsize * shnum);
  for (std::uint64_t i = 0; i < shnum; ++i) {
    if (!file.read(shoff + i * shentsize, section, l.sectionSize))
      return "a section header can't be read";
    if (field(section, l.shType, 4) == 8) continue;  // SHT_NOBITS: no bytes
    const std::uint64_t offset = field(section, l.shOffset, l.word);
    const std::uint64_t size = field(section, l.shSize, l.word);
    if (!file.holds(offset, size))
      return file.pastEnd("section " + std::to_string(i) + " goes",
                          offset + size);
  }
  return "";
}

const std::uint64_t kCoffHeaderSize = 20;
const std::uint64_t kSectionHeaderSize = 40;

// The same for a DLL: its section table and sections must lie in the file.
std::string peImageProblem(ImageFile& file) {
  unsigned char dos[64];
  if (!file.read(0, dos, sizeof dos))
    return file.pastEnd("the DOS header goes", sizeof dos);
  const std::uint64_t pe = readUnsigned(dos + 0x3C, 4);
  unsigned char coff[4 + kCoffHeaderSize];
  if (!file.read(pe, coff, sizeof coff))
    return file.pastEnd("the PE header goes", pe + sizeof coff);
  // Not a PE image (an old DOS program): the loader refuses it itself.
  if (coff[0] != 'P' || coff[1] != 'E' || coff[2] != 0 || coff[3] != 0)
    return "";
  const std::uint64_t sections = readUnsigned(coff + 4 + 2, 2);
  const std::uint64_t optionalSize = readUnsigned(coff + 4 + 16, 2);
  const std::uint64_t optional = pe + sizeof coff;

  // SizeOfHeaders sits at the same place in PE32 and PE32+ headers.
  if (optionalSize >= 64) {
    unsigned char sizeOfHeaders[4];
    if (!file.read(optional + 60, sizeOfHeaders, 4))
      return file.pastEnd("the optional header goes", optional + optionalSize);
    const std::uint64_t headers = readUnsigned(sizeOfHeaders, 4);
    if (!file.holds(0, headers)) return file.pastEnd("the headers go", headers);
  }

  const std::uint64_t table = optional + optionalSize;
  if (!file.holds(table, sections * kSectionHeaderSize))
    return file.pastEnd("the section table goes",
                        table + sections * kSectionHeaderSize);
  for (std::uint64_t i = 0; i < sections; ++i) {
    unsigned char section[kSectionHeaderSize];
    if (!file.read(table + i * kSectionHeaderSize, section, sizeof section))
      return "a section header can't be read";
    const std::uint64_t rawSize = readUnsigned(section + 16, 4);
    const std::uint64_t rawPointer = readUnsigned(section + 20, 4);
    if (rawSize != 0 && !file.holds(rawPointer, rawSize))
      return file.pastEnd("section " + std::to_string(i + 1) + " goes",
                          rawPointer + rawSize);
  }
  return "";
}

// Why the loader must not see the file, or empty (a missing path, and on
// POSIX a bare name, are left to the loader, which searches its folders).
std::string libraryFileProblem(const std::string& path) {
#ifndef _WIN32
  // A bare name is searched for in the library folders, never the current one.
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
  unsigned char magic[4];
  std::string problem;
  if (file.read(0, magic, 4) && magic[0] == 0x7F && magic[1] == 'E' &&
      magic[2] == 'L' && magic[3] == 'F')
    problem = elfImageProblem(file);
  else if (file.read(0, magic, 2) && magic[0] == 'M' && magic[1] == 'Z')
    problem = peImageProblem(file);
  if (problem.empty()) return "";
  return "the file is damaged or incomplete: " + problem;
}

// The last failure of the calls below: the system's code, and its text.
unsigned long lastCode = 0;
std::string lastText;

#ifdef _WIN32

bool startsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Windows opens a device for these names in any folder and with any
// extension ("C:\\data\\nul.dll" is NUL), and for the \\.\ namespace.
bool isDeviceName(const std::string& path) {
  if (startsWith(path, "\\\\.\\") || startsWith(path, "//./") ||
      startsWith(path, "\\\\?\\GLOBALROOT"))
    return true;
  const std::string::size_type slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" ||
      name == "CONIN$" || name == "CONOUT$")
    return true;
  return name.size() == 4 &&
         (startsWith(name, "COM") || startsWith(name, "LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}

// The machine field of a PE file's header, or 0 when it is none or unreadable.
unsigned peMachine(const std::string& path) {
  ImageFile file(path);
  unsigned char dos[64], pe[6];
  if (!file.read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z' ||
      !file.read(readUnsigned(dos + 0x3C, 4), pe, sizeof pe) ||
      pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0)
    return 0;
  return static_cast<unsigned>(readUnsigned(pe + 4, 2));
}

const char* machineName(unsigned machine) {
  switch (machine) {
    case 0x014C: return "32-bit x86";
    case 0x8664: return "64-bit x86-64";
    case 0x01C4: return "32-bit ARM";
    case 0xAA64: return "64-bit ARM64";
    default: return nullptr;
  }
}

#if defined(__x86_64__) || defined(_M_X64)
const char* const kThisMachine = "64-bit x86-64";
#elif defined(__i386__) || defined(_M_IX86)
const char* const kThisMachine = "32-bit x86";
#elif defined(__aarch64__) || defined(_M_ARM64)
const char* const kThisMachine = "64-bit ARM64";
#else
const char* const kThisMachine = "this platform's";
#endif
const char* const kThisBits = sizeof(void*) == 8 ? "64-bit" : "32-bit";

std::string folderOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return "the current folder";
  return path.substr(0,
                     slash == 0 || path[slash - 1] == ':' ? slash + 1 : slash);
}

// What a load failure means, for the codes users meet (193 and 126).
std::string explainLoadFailure(unsigned long code, const std::string& path) {
  if (code == 193) {  // ERROR_BAD_EXE_FORMAT
    const char* built = machineName(peMachine(path));
    if (!built) return "the file is not a Windows DLL";
    if (std::string(built) == kThisMachine)
      return "the file is not a DLL that Windows can load";
    return std::string("the library is built for another architecture (") +
           built + ") than this " + kThisMachine + " process; " + kThisBits +
           " R needs the engine's " + kThisBits + " library";
  }
  if (code == 126) {  // ERROR_MOD_NOT_FOUND
    if (!ImageFile(path).isOpen()) return "there is no file at this path";
    return "a DLL that the library needs is missing; Windows looked for it "
           "in the library's folder " +
           folderOf(path) + ", then in the system folders and on PATH";
  }
  return "";
}

void* openLibrary(const std::string& path) {
  HMODULE module =
      LoadLibraryExA(path.c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    lastCode = GetLastError();
    lastText = explainLoadFailure(lastCode, path);
  }
  return reinterpret_cast<void*>(module);
}

void* findSymbol(void* library, const std::string& name) {
  FARPROC address =
      GetProcAddress(reinterpret_cast<HMODULE>(library), name.c_str());
  // Through void*: the address cache holds data pointers.
  return reinterpret_cast<void*>(reinterpret_cast<INT_PTR>(address));
}

bool closeLibrary(void* library) {
  if (FreeLibrary(reinterpret_cast<HMODULE>(library))) return true;
  lastCode = GetLastError();
  lastText.clear();
  return false;
}

#else

void rememberFailure() {
  lastCode = static_cast<unsigned long>(errno);
  const char* text = dlerror();
  lastText = text ? text : "";
}

void* openLibrary(const std::string& path) {
  // dlopen("") would hand back the main program; an empty name is no library.
  if (path.empty()) {
    lastCode = ENOENT;
    lastText = "empty library path";
    return nullptr;
  }
  errno = 0;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) rememberFailure();
  return library;
}

void* findSymbol(void* library, const std::string& name) {
  return dlsym(library, name.c_str());
}

bool closeLibrary(void* library) {
  errno = 0;
  if (dlclose(library) == 0) return true;
  rememberFailure();
  return false;
}

#endif

std::string lastLibraryError() {
  const std::string number = std::to_string(lastCode);
#ifdef _WIN32
  if (lastText.empty()) return number;
#endif
  return number + ": " + lastText;
}

}  // namespace

FileKind fileKind(const std::string& path) {
#ifdef _WIN32
  if (isDeviceName(path)) return FileKind::Device;
  struct _stat64 info;
  if (_stat64(path.c_str(), &info) != 0) return FileKind::Missing;
  if (info.st_mode & _S_IFDIR) return FileKind::Folder;
  if (info.st_mode & _S_IFREG) return FileKind::Regular;
#else
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return FileKind::Missing;
  if (S_ISDIR(info.st_mode)) return FileKind::Folder;
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
#endif
  return FileKind::Device;
}

bool TavikLoader::Load(std::wstring& path) {
  if (!Unload()) return false;
  libraryPath = path;
  const std::string narrowPath = w2a(libraryPath);
  // The system's loader copies the name onto its stack, so bound its length.
  if (narrowPath.size() > maxPathLength())
    throw std::length_error("The library path is " +
                            std::to_string(narrowPath.size()) +
                            " bytes long; this system takes paths of at "
                            "most " +
                            std::to_string(maxPathLength()));
  // A FIFO would hang the system's loader, a file cut short crash it.
  const std::string problem = libraryFileProblem(narrowPath);
  if (!problem.empty()) {
    lastError = L"Couldn't load library" + libraryPath +
                L". Refused before loading: " + a2w(problem);
    return false;
  }
  library = openLibrary(narrowPath);
  if (library) return true;
  lastError = L"Couldn't load library" + libraryPath + L". Exit with " +
              a2w(lastLibraryError());
  return false;
}

bool TavikLoader::Unload() {
  addresses.assign(FunctionCount, nullptr);
  if (!library) return true;
  if (closeLibrary(library)) {
    library = nullptr;
    return true;
  }
  lastError = L"Couldn't unload library" + libraryPath + L". Exit with " +
              a2w(lastLibraryError());
  return false;
}

void* TavikLoader::Resolve(SupportedTavikFunctions function) {
  if (!library) return nullptr;
  // Every engine call passes here: the cache comes before the name table.
  void*& cached = addresses[function];
  if (cached) return cached;
  const APIFunction& entry = functions.at(function);
  cached =
      findSymbol(library, TAVIK_DECORATED_EXPORTS
                              ? decoratedExportName(entry.name, entry.offset)
                              : entry.name);
  return cached;
}

}  // namespace Tavik