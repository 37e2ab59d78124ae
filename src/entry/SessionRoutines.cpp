// The routines behind tavik_load(), tavik_open() and tavik_close(). They run
// the same commands as the entry points, but without the entry points'
// random-number scope: entering it creates .Random.seed in a session that
// had none, and packages such as future take that for a worker that drew
// random numbers.
#include <Rcpp.h>

#include <string>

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
