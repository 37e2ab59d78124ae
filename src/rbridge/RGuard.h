// An R error's jump would skip C++ destructors: under guardR it unwinds
// them as a C++ exception, and R resumes it once the entry point returns.
#ifndef TAVIK4R_RBRIDGE_RGUARD_H
#define TAVIK4R_RBRIDGE_RGUARD_H

#include <Rcpp.h>

#include <exception>
#include <utility>

namespace R {

// Runs body, which returns a SEXP and owns nothing with a destructor (an R
// error skips its own frame); its C++ exceptions are rethrown here.
template <typename Body>
SEXP guardR(Body body) {
  std::exception_ptr failure;
  SEXP result = Rcpp::unwindProtect([&]() -> SEXP {
    try {
      return body();
    } catch (...) {
      failure = std::current_exception();
      return R_NilValue;
    }
  });
  if (failure) std::rethrow_exception(failure);
  return result;
}

// The same for a body with no result.
template <typename Body>
void guardRVoid(Body body) {
  guardR([&]() -> SEXP {
    body();
    return R_NilValue;
  });
}

}  // namespace R

#endif
