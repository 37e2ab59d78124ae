// Faults of the routines behind the R functions as R lists of class
// "tavik_fault": a kind and the fault's fields, from which the R functions
// word their messages. The exception's text travels as `message` only so
// that it stays reachable; R never reads it.
#ifndef TAVIK4R_ENTRY_FAULTRECORD_H
#define TAVIK4R_ENTRY_FAULTRECORD_H

#include <Rcpp.h>

#include <exception>
#include <new>
#include <string>

#include "engine/TavikException.h"
#include "entry/ArgumentConversion.h"

SEXP faultRecord(const Tavik::TavikException& exception,
                 const std::wstring& identifier);
// Any other failure: kind "error", its text in `text`; problem "memory"
// for an allocation that failed.
SEXP errorRecord(const std::exception& exception, const char* problem,
                 const std::wstring& identifier);

// Runs body with the name argument decoded; every C++ exception becomes a
// record, so the R functions meet one channel of failures. R's own jumps
// (errors, interrupts) pass as they are.
template <typename Body>
SEXP returningFaults(SEXP nameSEXP, Body body) {
  std::wstring name;
  try {
    name = utf8NameArgument(nameSEXP);
    return body(name);
  } catch (const Tavik::TavikException& exception) {
    return faultRecord(exception, name);
  } catch (const std::bad_alloc& exception) {
    return errorRecord(exception, "memory", name);
  } catch (const std::exception& exception) {
    return errorRecord(exception, "", name);
  }
}

#endif
