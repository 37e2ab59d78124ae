// The .Call routines' arguments (same texts whatever Rcpp) and failures.
#ifndef TAVIK4R_ENTRY_CALLGLUE_H
#define TAVIK4R_ENTRY_CALLGLUE_H

#include <Rcpp.h>

#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "rbridge/RGuard.h"

// A string (or string element) through the native encoding, as R marks it.
inline std::wstring wstringArgument(SEXP x) {
  if (TYPEOF(x) != CHARSXP) {
    if (!Rf_isString(x)) throw Rcpp::not_compatible("expecting a string");
    if (Rf_xlength(x) != 1)
      throw Rcpp::not_compatible("expecting a single value");
    x = STRING_ELT(x, 0);
  }
  if (x == NA_STRING) return L"NA";
  // R's error for a string it can't translate ("bytes") must unwind C++.
  const char* native = nullptr;
  R::guardRVoid([&] { native = Rf_translateChar(x); });
  return a2w(native);
}

// A name through UTF-8, so that names the native encoding can't hold work.
inline std::wstring utf8NameArgument(SEXP x) {
  if (!Rf_isString(x) || Rf_xlength(x) != 1)
    throw Rcpp::not_compatible("expecting a single string");
  SEXP element = STRING_ELT(x, 0);
  if (element == NA_STRING) return L"NA";
  const char* utf8 = nullptr;
  R::guardRVoid([&] { utf8 = Rf_translateCharUTF8(element); });
  std::wstring name;
  if (!utf8ToWide(utf8, std::strlen(utf8), name))
    throw std::runtime_error("The name is not valid UTF-8");
  return name;
}

// A length-1 vector that R can coerce to an integer.
inline int intArgument(SEXP x) {
  if (Rf_xlength(x) != 1)
    throw Rcpp::not_compatible("expecting a single value");
  const int type = TYPEOF(x);
  if (type == INTSXP) return INTEGER(x)[0];
  if (type != LGLSXP && type != REALSXP && type != CPLXSXP && type != RAWSXP)
    throw Rcpp::not_compatible("not compatible with requested type");
  // R's coercion may warn, and under options(warn = 2) raise.
  int value = NA_INTEGER;
  R::guardRVoid([&] { value = INTEGER(Rf_coerceVector(x, INTSXP))[0]; });
  return value;
}

// Exceptions become R conditions. Only the entry points are seeded: the
// scope makes .Random.seed, which packages such as future take for a draw.
template <typename Command>
SEXP routine(bool seeded, Command command) {
  BEGIN_RCPP
  std::optional<Rcpp::RNGScope> scope;
  if (seeded) scope.emplace();
  return Rcpp::wrap(command());
  END_RCPP
}

// A failure as a "tavik_fault" list for the R functions to word.
SEXP faultRecord(const Tavik::TavikFault& fault, const std::string& message,
                 const std::wstring& identifier);
// Any other failure: kind "error"; problem "memory" for a failed allocation.
SEXP errorRecord(const std::exception& failure, const char* problem,
                 const std::wstring& identifier);

// body on the decoded name: C++ exceptions as records, R's jumps as is.
template <typename Body>
SEXP returningFaults(SEXP nameSEXP, Body body) {
  std::wstring name;
  try {
    name = utf8NameArgument(nameSEXP);
    return body(name);
  } catch (const Tavik::TavikException& refused) {
    return faultRecord(refused.fault(), refused.what(), name);
  } catch (const std::bad_alloc& failure) {
    return errorRecord(failure, "memory", name);
  } catch (const std::exception& failure) {
    return errorRecord(failure, "", name);
  }
}

#endif
