// Conversion of .Call arguments, with the same texts and condition class
// whatever the installed Rcpp says on its own.
#ifndef TAVIK4R_ENTRY_ARGUMENTCONVERSION_H
#define TAVIK4R_ENTRY_ARGUMENTCONVERSION_H

#include <Rcpp.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/TextConversion.h"
#include "rbridge/RGuard.h"

// A character vector of length 1 (or a single string element), decoded from
// R's encoding into a wide string: translated to the native encoding first,
// so labels and paths written in UTF-8 or Latin-1 reach the engine as the
// characters they are.
inline std::wstring wstringArgument(SEXP x) {
  if (TYPEOF(x) != CHARSXP) {
    if (!Rf_isString(x)) throw Rcpp::not_compatible("expecting a string");
    if (Rf_xlength(x) != 1)
      throw Rcpp::not_compatible("expecting a single value");
    x = STRING_ELT(x, 0);
  }
  if (x == NA_STRING) return L"NA";
  // R refuses to translate some strings ("bytes" ones): its error then
  // unwinds the C++ frames before it reaches R.
  const char* native = nullptr;
  R::guardRVoid([&] { native = Rf_translateChar(x); });
  return a2w(native);
}

// The same, decoded from UTF-8 whatever the locale: the R functions pass
// identifier names this way, so names the native encoding can't hold work.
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
  switch (TYPEOF(x)) {
    case INTSXP: return INTEGER(x)[0];
    case LGLSXP:
    case REALSXP:
    case CPLXSXP:
    case RAWSXP: {
      // R's coercion may warn, and under options(warn = 2) raise.
      int value = NA_INTEGER;
      R::guardRVoid([&] {
        SEXP coerced = PROTECT(Rf_coerceVector(x, INTSXP));
        value = INTEGER(coerced)[0];
        UNPROTECT(1);
      });
      return value;
    }
    default: throw Rcpp::not_compatible("not compatible with requested type");
  }
}

#endif
