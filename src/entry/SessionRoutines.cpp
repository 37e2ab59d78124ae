// The routines behind tavik_load(), tavik_open(), tavik_close() and
// tavik_unload(), and what the session holds. They run the same commands as
// the entry points, but without the entry points' random-number scope:
// entering it creates .Random.seed in a session that had none, and packages
// such as future take that for a worker that drew random numbers. Also the
// routines behind the R layer's messages: why a library does not load, and
// what the engine state holds.
#include <Rcpp.h>

#include <string>

#include "engine/FileKind.h"
#include "engine/LoadedTavikAPI.h"
#include "engine/TavikEnvironment.h"
#include "engine/TextConversion.h"
#include "entry/ArgumentConversion.h"
#include "entry/ProjectCommands.h"
#include "entry/Routines.h"

extern "C" SEXP tavik4r_Load(SEXP libraryPathSEXP) {
  BEGIN_RCPP
  std::wstring libraryPath = wstringArgument(libraryPathSEXP);
  return Rcpp::wrap(LoadTavik(libraryPath));
  END_RCPP
}

extern "C" SEXP tavik4r_Open(SEXP projectPathSEXP) {
  BEGIN_RCPP
  std::wstring projectPath = wstringArgument(projectPathSEXP);
  return Rcpp::wrap(OpenProject(projectPath));
  END_RCPP
}

extern "C" SEXP tavik4r_Close() {
  BEGIN_RCPP
  return Rcpp::wrap(CloseProject());
  END_RCPP
}

namespace {
// A path for R's messages, or NA when there is none.
Rcpp::String pathString(const std::wstring& path) {
  std::string bytes;
  if (path.empty() || !wideToUtf8(path.data(), path.size(), bytes))
    return Rcpp::String(NA_STRING);
  return Rcpp::String(bytes, CE_UTF8);
}

std::wstring libraryOf(const Tavik::TavikResources& resources) {
  return resources.api ? resources.api->LibraryPath() : std::wstring();
}
}  // namespace

// The loaded library and the open project, as paths (NA for none).
extern "C" SEXP tavik4r_Session() {
  BEGIN_RCPP
  Tavik::TavikResources& resources =
      Tavik::TavikEnvironmentState::getTavikResources();
  return Rcpp::List::create(
      Rcpp::Named("library") = pathString(libraryOf(resources)),
      Rcpp::Named("project") = pathString(resources.openProjectPath()));
  END_RCPP
}

// Releases the engine library and any open project: what was released, and
// whether the engine closed the project before its library went.
extern "C" SEXP tavik4r_Unload() {
  BEGIN_RCPP
  Tavik::TavikResources& resources =
      Tavik::TavikEnvironmentState::getTavikResources();
  const std::wstring library = libraryOf(resources);
  const bool hadProject = resources.projectOpen();
  const std::wstring project = resources.openProjectPath();
  const bool closed = resources.releaseEngine();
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
  BEGIN_RCPP
  return Rcpp::wrap(static_cast<double>(
      Tavik::TavikEnvironmentState::forkedFrom()));
  END_RCPP
}

extern "C" SEXP tavik4r_LibraryLoadError(SEXP libraryPathSEXP) {
  BEGIN_RCPP
  std::wstring libraryPath = wstringArgument(libraryPathSEXP);
  Tavik::TavikLoader loader;
  std::string reason;
  if (!loader.Load(libraryPath)) reason = w2a(loader.LastError());
  return Rcpp::wrap(reason);
  END_RCPP
}

extern "C" SEXP tavik4r_EngineState() {
  BEGIN_RCPP
  Tavik::TavikResources& resources =
      Tavik::TavikEnvironmentState::getTavikResources();
  return Rcpp::LogicalVector::create(
      Rcpp::Named("engine_loaded") = static_cast<bool>(resources.api),
      Rcpp::Named("project_open") = resources.projectOpen());
  END_RCPP
}

// The library a close unloaded and could not load again, and why; empty
// when there is none.
extern "C" SEXP tavik4r_LostLibrary() {
  BEGIN_RCPP
  Tavik::TavikResources& resources =
      Tavik::TavikEnvironmentState::getTavikResources();
  if (resources.lostLibrary.empty()) return Rcpp::CharacterVector();
  return Rcpp::CharacterVector::create(
      Rcpp::Named("path") = w2a(resources.lostLibrary),
      Rcpp::Named("reason") = w2a(resources.lostReason));
  END_RCPP
}

// What a path names ("missing", "file", "folder" or "device"), asked without
// opening it.
extern "C" SEXP tavik4r_FileKind(SEXP pathSEXP) {
  BEGIN_RCPP
  std::wstring path = wstringArgument(pathSEXP);
  switch (Tavik::fileKind(w2a(path))) {
    case Tavik::FileKind::Regular: return Rcpp::wrap("file");
    case Tavik::FileKind::Folder: return Rcpp::wrap("folder");
    case Tavik::FileKind::Device: return Rcpp::wrap("device");
    default: return Rcpp::wrap("missing");
  }
  END_RCPP
}
