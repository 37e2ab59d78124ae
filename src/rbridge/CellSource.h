// A data-frame column read for a write into the engine: one class per kind
// of R vector, each turning its own cells into the form the write asks for
// (see Tavik::CellForm).
#ifndef TAVIK4R_RBRIDGE_CELLSOURCE_H
#define TAVIK4R_RBRIDGE_CELLSOURCE_H

#include <Rcpp.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "model/WriteBatch.h"
#include "rbridge/RGuard.h"

namespace R {

// A form the source does not give: the write asked the wrong column.
[[noreturn]] inline void refuseForm(Tavik::CellForm form) {
  throw std::logic_error(
      "A write asked a column for cells of a form it has not: " +
      std::to_string(static_cast<int>(form)));
}

class CellSource {
 public:
  virtual ~CellSource() {}
  // See R::IWriteTable::fetch: batch comes with the rows asked for, first
  // within the column, and the source may give fewer.
  virtual void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) = 0;
  // The text of a key a Keys batch gave.
  virtual const wchar_t* keyText(int /*key*/) {
    refuseForm(Tavik::CellForm::Keys);
  }
  R_xlen_t length() const { return cells; }

 protected:
  R_xlen_t cells = 0;
};

// A numeric, logical, complex or raw column read as the engine's doubles
// or integers: coerced once, then every row as it is.
class NumberSource : public CellSource {
 public:
  // Fails as not compatible unless column is of a type R coerces.
  NumberSource(SEXP column, bool integers) : integers(integers) {
    const int type = TYPEOF(column);
    if (type != LGLSXP && type != INTSXP && type != REALSXP &&
        type != CPLXSXP && type != RAWSXP)
      throw Rcpp::not_compatible("not compatible with requested type");
    const int wanted = integers ? INTSXP : REALSXP;
    // R's coercion may warn (and a warning may be an error), and a compact
    // vector makes its cells on first access: both may raise.
    readable = guardR([&] {
      SEXP made =
          PROTECT(type == wanted ? column : Rf_coerceVector(column, wanted));
      if (integers)
        ints = INTEGER(made);
      else
        doubles = REAL(made);
      UNPROTECT(1);
      return made;
    });
    cells = Rf_xlength(readable);
  }

  // Numbers are held for the whole transfer: every row from the first.
  void fetch(Tavik::CellForm form, Tavik::WriteBatch& batch) override {
    if (form !=
        (integers ? Tavik::CellForm::Integers : Tavik::CellForm::Doubles))
      refuseForm(form);
    batch.rows = static_cast<int>(cells - batch.first);
    if (integers)
      batch.integers = ints + batch.first;
    else
      batch.doubles = doubles + batch.first;
  }

 private:
  bool integers;
  // The column as the engine's numbers, kept for the transfer.
  Rcpp::RObject readable;
  const int* ints = nullptr;
  const double* doubles = nullptr;
};

// The source of a column written as text: a plain factor by its codes,
// anything else by its strings (as.character's for a vector of another
// type). The frame must outlive the source.
std::unique_ptr<CellSource> makeTextSource(SEXP frame, int index, SEXP column);

}  // namespace R

#endif
