// Conversions by R functions, with messages whatever Rcpp is installed.
#ifndef TAVIK4R_RBRIDGE_RCONVERSIONS_H
#define TAVIK4R_RBRIDGE_RCONVERSIONS_H

#include <Rcpp.h>

#include <string>
#include <vector>

#include "rbridge/RGuard.h"

namespace R {

// function(x) in the global environment: an R error becomes eval_error, or
// when converting not_compatible; an interrupt is resumed after unwinding.
inline SEXP callInGlobalEnv(const char* function, SEXP x,
                            bool converting = false) {
  std::string message;
  bool failed = false;
  SEXP result = guardR([&] {
    SEXP call = PROTECT(Rf_lang2(Rf_install(function), x));
    SEXP handler = PROTECT(Rf_findFun(Rf_install("identity"), R_BaseEnv));
    SEXP caught = PROTECT(Rf_lang3(Rf_install("tryCatch"), call, handler));
    SET_TAG(CDDR(caught), Rf_install("error"));
    SEXP value = PROTECT(Rf_eval(caught, R_GlobalEnv));
    if (Rf_inherits(value, "error")) {
      SEXP ask = PROTECT(Rf_lang2(Rf_install("conditionMessage"), value));
      SEXP text = PROTECT(Rf_eval(ask, R_BaseEnv));
      failed = true;
      if (TYPEOF(text) == STRSXP && Rf_xlength(text) > 0)
        message = Rf_translateCharUTF8(STRING_ELT(text, 0));
      UNPROTECT(2);
      value = R_NilValue;
    }
    UNPROTECT(4);
    return value;
  });
  if (failed && converting) {
    message = std::string("could not convert using R function : ") + function;
    throw Rcpp::not_compatible(message.c_str());
  }
  if (failed) throw Rcpp::eval_error(message);
  return result;
}

// Any R object as a data frame: as.list first, then as.data.frame.
inline Rcpp::DataFrame asDataFrame(SEXP x) {
  const auto isDataFrame = [](SEXP y) {
    return TYPEOF(y) == VECSXP && Rf_inherits(y, "data.frame");
  };
  // as.list first for a non-list, so its failure is the one reported.
  if (TYPEOF(x) != VECSXP) callInGlobalEnv("as.list", x, true);
  if (isDataFrame(x)) return Rcpp::DataFrame(x);
  Rcpp::RObject frame(callInGlobalEnv("as.data.frame", x, true));
  if (!isDataFrame(frame))
    throw Rcpp::not_compatible(
        "could not convert using R function : as.data.frame");
  return Rcpp::DataFrame(frame);
}

// Rows of a data-frame column: its length as a list.
inline R_xlen_t rowsOf(SEXP column) {
  // A vector's length, where as.list would make an R object per cell.
  if (Rf_isVector(column) || column == R_NilValue) return Rf_xlength(column);
  return Rf_xlength(callInGlobalEnv("as.list", column, true));
}

// as.data.frame of equal columns (the caller's to protect) and UTF-8 names
// made unique and syntactic, without its walk over every row.
inline Rcpp::DataFrame frameOfColumns(const std::vector<SEXP>& columns,
                                      const std::vector<std::string>& names) {
  SEXP frame = guardR([&] {
    const R_xlen_t width = static_cast<R_xlen_t>(columns.size());
    const R_xlen_t rows = width > 0 ? Rf_xlength(columns[0]) : 0;
    SEXP made = PROTECT(Rf_allocVector(VECSXP, width));
    SEXP given = PROTECT(Rf_allocVector(STRSXP, width));
    for (R_xlen_t i = 0; i < width; ++i) {
      SET_VECTOR_ELT(made, i, columns[i]);
      SET_STRING_ELT(given, i,
                     Rf_mkCharLenCE(names[i].data(),
                                    static_cast<int>(names[i].size()),
                                    CE_UTF8));
    }
    SEXP unique = PROTECT(Rf_ScalarLogical(TRUE));
    SEXP repair = PROTECT(Rf_lang3(Rf_install("make.names"), given, unique));
    SET_TAG(CDDR(repair), Rf_install("unique"));
    Rf_setAttrib(made, R_NamesSymbol, Rf_eval(repair, R_BaseEnv));
    // c(NA, -rows): row names 1 to rows, none stored.
    SEXP rowNames = PROTECT(Rf_allocVector(INTSXP, rows > 0 ? 2 : 0));
    if (rows > 0) {
      INTEGER(rowNames)[0] = NA_INTEGER;
      INTEGER(rowNames)[1] = -static_cast<int>(rows);
    }
    Rf_setAttrib(made, R_RowNamesSymbol, rowNames);
    Rf_setAttrib(made, R_ClassSymbol, Rf_mkString("data.frame"));
    UNPROTECT(5);
    return made;
  });
  return Rcpp::DataFrame(frame);
}

// The column at index; a frame without it is out of bounds.
inline SEXP columnAt(const Rcpp::DataFrame& frame, int index) {
  if (index < 0 || index >= Rf_xlength(frame))
    throw Rcpp::index_out_of_bounds("index out of bounds");
  return VECTOR_ELT(frame, index);
}

}  // namespace R

#endif
