// The .Call routines that load the engine library, open and close projects
// and tell what the session holds. Engine-level failures of a command are
// reported as false, never thrown.
#include <Rcpp.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/FileKind.h"
#include "engine/LibraryHandle.h"
#include "engine/LoadedTavikAPI.h"
#include "engine/TavikEnvironment.h"
#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "entry/ArgumentConversion.h"
#include "entry/Routines.h"

namespace {

Tavik::TavikResources& resources() {
  return Tavik::TavikEnvironmentState::getTavikResources();
}

// A command as a .Call routine: an exception becomes an R condition whose
// first class is its type. The entry points run it in Rcpp's random-number
// scope; the routines behind tavik_load() and the like don't, since
// entering it creates .Random.seed in a session that had none, and
// packages such as future take that for a worker that drew random numbers.
template <typename Command>
SEXP routine(bool seeded, Command command) {
  BEGIN_RCPP
  std::optional<Rcpp::RNGScope> scope;
  if (seeded) scope.emplace();
  return Rcpp::wrap(command());
  END_RCPP
}

// Narrow text only: a wide write would switch C's stdout to wide
// orientation, after which R's own output would be dropped.
void printLine(const std::string& text) { std::cout << text << std::endl; }

// The system's loader and file functions must not get a path longer than
// they take (a very long one crashes the process); refused before any
// state changes.
void checkPath(const std::wstring& path, const char* what) {
  if (path.size() > Tavik::maxPathLength())
    throw std::length_error(std::string("The ") + what + " path is " +
                            std::to_string(path.size()) +
                            " characters long; this system takes paths of "
                            "at most " +
                            std::to_string(Tavik::maxPathLength()));
}

bool loadTavik(const std::wstring& libraryPath) {
  checkPath(libraryPath, "library");
  if (resources().loadTavikAPI(libraryPath)) return true;
  printLine("Couldn't load TAVIK library in " + w2a(libraryPath));
  return false;
}

bool openProject(std::wstring projectPath) {
  checkPath(projectPath, "project");
  Tavik::TavikResources& state = resources();
  if (!state.api) {
    printLine("Load Tavik library first..");
    return false;
  }
  // Opening over an open project would leave it open in the engine and keep
  // its sets cached; close it the way CloseProject does.
  if (state.projectOpen() && !state.closeProject()) return false;
  // A FIFO or device would hang the engine as it reads the project. A folder
  // is the engine's to judge, and so is a path the locale can't spell.
  try {
    if (Tavik::fileKind(w2a(projectPath)) == Tavik::FileKind::Device)
      return false;
  } catch (const std::runtime_error&) {
  }
  int handle = 0;
  if (!state.api->ProjectOpen(&projectPath[0], &handle) || handle == 0)
    return false;
  state.projectOpened(handle, projectPath);
  return true;
}

// A path for R's messages, or NA when there is none.
Rcpp::String pathString(const std::wstring& path) {
  std::string bytes;
  if (path.empty() || !wideToUtf8(path.data(), path.size(), bytes))
    return Rcpp::String(NA_STRING);
  return Rcpp::String(bytes, CE_UTF8);
}

std::wstring loadedLibrary() {
  return resources().api ? resources().api->LibraryPath() : std::wstring();
}

}  // namespace

extern "C" SEXP tavik4r_LoadTavik(SEXP path) {
  return routine(true, [&] { return loadTavik(wstringArgument(path)); });
}

extern "C" SEXP tavik4r_OpenProject(SEXP path) {
  return routine(true, [&] { return openProject(wstringArgument(path)); });
}

extern "C" SEXP tavik4r_LoadTavikAndOpenProject(SEXP libraryPath,
                                                SEXP projectPath) {
  return routine(true, [&] {
    // The last argument first, as in every entry point.
    std::wstring project = wstringArgument(projectPath);
    std::wstring library = wstringArgument(libraryPath);
    checkPath(library, "library");
    checkPath(project, "project");
    return loadTavik(library) && openProject(project);
  });
}

extern "C" SEXP tavik4r_CloseProject() {
  return routine(true, [] { return resources().closeProject(); });
}

extern "C" SEXP tavik4r_TestLoadedApi(SEXP path) {
  return routine(true, [&] {
    std::wstring library = wstringArgument(path);
    checkPath(library, "library");
    return Tavik::LoadedTavikAPI(library).loaded;
  });
}

extern "C" SEXP tavik4r_Load(SEXP path) {
  return routine(false, [&] { return loadTavik(wstringArgument(path)); });
}

extern "C" SEXP tavik4r_Open(SEXP path) {
  return routine(false, [&] { return openProject(wstringArgument(path)); });
}

extern "C" SEXP tavik4r_Close() {
  return routine(false, [] { return resources().closeProject(); });
}

// The loaded library and the open project, as paths (NA for none).
extern "C" SEXP tavik4r_Session() {
  BEGIN_RCPP
  return Rcpp::List::create(
      Rcpp::Named("library") = pathString(loadedLibrary()),
      Rcpp::Named("project") = pathString(resources().openProjectPath()));
  END_RCPP
}

// Releases the engine library and any open project: what was released, and
// whether the engine closed the project before its library went.
extern "C" SEXP tavik4r_Unload() {
  BEGIN_RCPP
  const std::wstring library = loadedLibrary();
  const bool hadProject = resources().projectOpen();
  const std::wstring project = resources().openProjectPath();
  const bool closed = resources().releaseEngine();
  return Rcpp::List::create(Rcpp::Named("library") = pathString(library),
                            Rcpp::Named("had_project") = hadProject,
                            Rcpp::Named("project") = pathString(project),
                            Rcpp::Named("closed") = closed);
  END_RCPP
}

// The process that loaded the engine when this one is a fork of it, or 0;
// asked before anything else, since the engine state may not be touched
// in a fork.
extern "C" SEXP tavik4r_ForkedFrom() {
  return routine(false, [] {
    return static_cast<double>(Tavik::TavikEnvironmentState::forkedFrom());
  });
}

extern "C" SEXP tavik4r_LibraryLoadError(SEXP path) {
  return routine(false, [&] {
    std::wstring library = wstringArgument(path);
    Tavik::TavikLoader loader;
    return loader.Load(library) ? std::string() : w2a(loader.LastError());
  });
}

extern "C" SEXP tavik4r_EngineState() {
  BEGIN_RCPP
  return Rcpp::LogicalVector::create(
      Rcpp::Named("engine_loaded") = static_cast<bool>(resources().api),
      Rcpp::Named("project_open") = resources().projectOpen());
  END_RCPP
}

// The library a close unloaded and could not load again, and why; empty
// when there is none.
extern "C" SEXP tavik4r_LostLibrary() {
  BEGIN_RCPP
  if (resources().lostLibrary.empty()) return Rcpp::CharacterVector();
  return Rcpp::CharacterVector::create(
      Rcpp::Named("path") = w2a(resources().lostLibrary),
      Rcpp::Named("reason") = w2a(resources().lostReason));
  END_RCPP
}

// What a path names ("missing", "file", "folder" or "device"), asked without
// opening it.
extern "C" SEXP tavik4r_FileKind(SEXP path) {
  return routine(false, [&] {
    switch (Tavik::fileKind(w2a(wstringArgument(path)))) {
      case Tavik::FileKind::Regular: return "file";
      case Tavik::FileKind::Folder: return "folder";
      case Tavik::FileKind::Device: return "device";
      default: return "missing";
    }
  });
}

// The engine's own account of its last failure: list(code, text), or NULL.
extern "C" SEXP tavik4r_EngineLastError() {
  BEGIN_RCPP
  int code = 0;
  std::wstring text;
  if (!Tavik::lastEngineError(resources().api, code, text)) return R_NilValue;
  return Rcpp::List::create(
      Rcpp::Named("code") = code,
      Rcpp::Named("text") = Rcpp::String(engineTextToUtf8(text, "A name"),
                                         CE_UTF8));
  END_RCPP
}

// The entry points the package calls that the library at path does not
// export; NULL when the library does not load at all.
extern "C" SEXP tavik4r_MissingEntryPoints(SEXP path) {
  BEGIN_RCPP
  std::wstring library = wstringArgument(path);
  Tavik::TavikLoader loader;
  if (!loader.Load(library)) return R_NilValue;
  // Entry points the package only knows are not asked for.
  const bool called[] = {
#define TAVIK_CALLED(Accessor, Export, Bytes, Use, Parameters, Arguments) \
  std::strcmp(#Use, "NEVER") != 0,
      TAVIK_ENTRY_POINTS(TAVIK_CALLED)
#undef TAVIK_CALLED
  };
  std::vector<std::string> missing;
  for (const auto& row : loader.Functions())
    if (called[row.first] && loader.Resolve(row.first) == nullptr)
      missing.push_back(row.second.name);
  return Rcpp::wrap(missing);
  END_RCPP
}
