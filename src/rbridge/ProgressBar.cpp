#include "rbridge/ProgressBar.h"

#include <cli/progress.h>

#include <algorithm>

#include "model/DataTable.h"
#include "rbridge/RGuard.h"

namespace R {

namespace {

// cli's option, or cli's own default of 2 seconds.
double showAfterOption() {
  SEXP option = Rf_GetOption1(Rf_install("cli.progress_show_after"));
  const bool number = TYPEOF(option) == REALSXP || TYPEOF(option) == INTSXP;
  if (!number || Rf_length(option) != 1 || ISNAN(Rf_asReal(option))) return 2;
  return Rf_asReal(option);
}

const volatile int always = 1;

}  // namespace

void ProgressBar::show(double done, double total) {
  if (bar == R_NilValue) {
    // Made when due (cli's C bars take show_after as a time, not a delay).
    if (showAfter < 0) showAfter = showAfterOption();
    const std::chrono::duration<double> elapsed =
        std::chrono::steady_clock::now() - start;
    if (elapsed.count() < showAfter) return;
    const bool known = total >= 0;
    const char* format =
        known ? "{cli::pb_name}{cli::pb_bar} "
                "{format(cli::pb_current, big.mark = ',', scientific = FALSE)}/"
                "{format(cli::pb_total, big.mark = ',', scientific = FALSE)} "
                "rows | ETA: {cli::pb_eta}"
              : "{cli::pb_spin} {cli::pb_name}"
                "{format(cli::pb_current, big.mark = ',', scientific = FALSE)} "
                "rows";
    SEXP made = guardR([&]() -> SEXP {
      const char* names[] = {"name", "show_after", "format", "auto_terminate",
                             ""};
      SEXP config = PROTECT(Rf_mkNamed(VECSXP, names));
      SET_VECTOR_ELT(config, 0,
                     Rf_ScalarString(Rf_mkCharCE(label.c_str(), CE_UTF8)));
      SET_VECTOR_ELT(config, 1, Rf_ScalarReal(0));
      SET_VECTOR_ELT(config, 2, Rf_mkString(format));
      // The transfer ends the bar: an estimated total must not end it early.
      SET_VECTOR_ELT(config, 3, Rf_ScalarLogical(FALSE));
      SEXP made = cli_progress_bar(known ? total : NA_REAL, config);
      UNPROTECT(1);
      return made;
    });
    // No allocation since cli made it.
    R_PreserveObject(made);
    bar = made;
    barTotal = total;
  }
  shown = done;
  guardRVoid([&] {
    // A write learns its count late; cli's C API can't set a total.
    if (total != barTotal && total >= 0 && TYPEOF(bar) == ENVSXP) {
      Rf_defineVar(Rf_install("total"), Rf_ScalarReal(total), bar);
      barTotal = total;
    }
    cli_progress_set(bar, done);
  });
}

void ProgressBar::end(bool whole) {
  if (bar == R_NilValue) return;
  // A failed transfer leaves the bar as drawn (shown negative).
  shown = whole ? std::max(shown, barTotal) : -1;
  // Apart from the caller's handlers; an error of cli's is dropped.
  R_ToplevelExec(
      [](void* self) {
        R_tryCatchError(
            [](void* self) {
              const ProgressBar& ending = *static_cast<ProgressBar*>(self);
              if (ending.shown >= 0) cli_progress_set(ending.bar, ending.shown);
              cli_progress_done(ending.bar);
              return R_NilValue;
            },
            self, [](SEXP, void*) { return R_NilValue; }, nullptr);
      },
      this);
  R_ReleaseObject(bar);
  bar = R_NilValue;
}

// A time limit is raised as the error it is, an interrupt as an interrupt.
void DataTable::checkInterrupt() {
  guardRVoid([] { R_CheckUserInterrupt(); });
}

// Due before the bar is made (show() checks the clock), then on cli's tick.
const volatile int* DataTable::progressDue() {
  const ProgressBar* progress = ProgressBar::active;
  if (progress == nullptr) return Tavik::IDataTable::progressDue();
  return progress->bar != R_NilValue ? cli__should_tick : &always;
}

void DataTable::showProgress(double done, double total) {
  if (ProgressBar::active != nullptr) ProgressBar::active->show(done, total);
}

}  // namespace R
