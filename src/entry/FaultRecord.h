// Faults of the routines behind the R functions as R lists of class
// "tavik_fault": a kind and the fault's fields, from which the R functions
// word their messages. The exception's text travels as `message` only so
// that it stays reachable; R never reads it.
#ifndef TAVIK4R_ENTRY_FAULTRECORD_H
#define TAVIK4R_ENTRY_FAULTRECORD_H

#include <Rcpp.h>

#include <exception>
#include <string>

#include "entry/ArgumentConversion.h"

// A TavikException's fault; any other failure is kind "error" with its text
// in `text`, and problem "memory" for an allocation that failed.
SEXP faultRecord(const std::exception& failure, const std::wstring& identifier);

// Runs body with the name argument decoded; every C++ exception becomes a
// record, so the R functions meet one channel of failures. R's own jumps
// (errors, interrupts) pass as they are.
template <typename Body>
SEXP returningFaults(SEXP nameSEXP, Body body) {
  std::wstring name;
  try {
    name = utf8NameArgument(nameSEXP);
    return body(name);
  } catch (const std::exception& failure) {
    return faultRecord(failure, name);
  }
}

#endif
