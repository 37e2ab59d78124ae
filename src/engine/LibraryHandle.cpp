#include "engine/LibraryHandle.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>

#include <cerrno>
#endif

#include <string>

namespace Tavik {

namespace {
// The last failure: the system's code, and the loader's text (POSIX) or
// explainLoadFailure's sentence (Windows).
unsigned long lastCode = 0;
std::string lastText;
}  // namespace

#ifdef _WIN32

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

namespace {
void rememberFailure() {
  lastCode = static_cast<unsigned long>(errno);
  const char* text = dlerror();
  lastText = text ? text : "";
}
}  // namespace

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

std::size_t maxPathLength() {
#ifdef _WIN32
  // R declares itself long-path aware on Windows.
  return 32767;
#else
  return PATH_MAX - 1;
#endif
}

std::string decoratedExportName(const std::string& name, int offset) {
  return "_" + name + "@" + std::to_string(offset);
}

}  // namespace Tavik
