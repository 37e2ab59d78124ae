#include "rbridge/ProgressBar.h"

#include <cli/progress.h>

#include "model/DataTable.h"
#include "rbridge/RGuard.h"

namespace R {

namespace {

double showAfterOption() {
  SEXP option = Rf_GetOption1(Rf_install("cli.progress_show_after"));
  if ((TYPEOF(option) == REALSXP || TYPEOF(option) == INTSXP) &&
      Rf_length(option) == 1) {
    const double seconds = Rf_asReal(option);
    if (!ISNAN(seconds)) return seconds;
  }
  return 2;  // cli's own default
}

const volatile int always = 1;

struct Ending {
  SEXP bar;
  double shown;
  bool whole;
};

SEXP endBar(void* data) {
  const Ending& ending = *static_cast<Ending*>(data);
  if (ending.whole) cli_progress_set(ending.bar, ending.shown);
  cli_progress_done(ending.bar);
  return R_NilValue;
}

}  // namespace

ProgressBar* ProgressBar::active = nullptr;

ProgressBar::~ProgressBar() {
  active = outer;
  end(false);
}

const volatile int* ProgressBar::due() {
  // cli_progress_bar() pointed this file's cli__should_tick at cli's timer
  // flag, which cli's thread sets every so often while a bar is on.
  return bar != R_NilValue ? cli__should_tick : &always;
}

void ProgressBar::show(double done, double total) {
  if (bar == R_NilValue) {
    // The bar is made when it is to show, not before: a shorter transfer
    // never calls into R for one. (cli's C bars also take a show_after
    // setting as a point in time rather than a delay.)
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
      SEXP name = PROTECT(Rf_allocVector(STRSXP, 1));
      SET_STRING_ELT(name, 0, Rf_mkCharCE(label.c_str(), CE_UTF8));
      SET_VECTOR_ELT(config, 0, name);
      UNPROTECT(1);
      SET_VECTOR_ELT(config, 1, Rf_ScalarReal(0));
      SET_VECTOR_ELT(config, 2, Rf_mkString(format));
      // The transfer ends the bar itself: a total that is only the engine's
      // estimate must not end it early.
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
    // A write learns its whole count once it has copied the old data: cli's
    // C bar has no setter for the total, so its field is set as its R
    // functions would.
    if (total != barTotal && total >= 0 && TYPEOF(bar) == ENVSXP) {
      Rf_defineVar(Rf_install("total"), Rf_ScalarReal(total), bar);
      barTotal = total;
    }
    cli_progress_set(bar, done);
  });
}

void ProgressBar::end(bool whole) {
  if (bar == R_NilValue) return;
  // A transfer that ends well shows its whole count before the bar goes.
  if (whole && barTotal > shown) shown = barTotal;
  Ending ending{bar, shown, whole};
  // Apart from everything the caller set up: when an R error or an
  // interrupt is on its way to the caller's handlers, an error of cli's
  // (say, of a bar that the interrupt stopped half drawn) must not reach
  // those handlers in its place. Whatever goes wrong here is dropped.
  R_ToplevelExec(
      [](void* data) {
        R_tryCatchError(
            endBar, data, [](SEXP, void*) { return R_NilValue; }, nullptr);
      },
      &ending);
  R_ReleaseObject(bar);
  bar = R_NilValue;
}

void DataTable::checkInterrupt() { checkUserInterrupt(); }

const volatile int* DataTable::progressDue() {
  ProgressBar* bar = ProgressBar::current();
  return bar != nullptr ? bar->due() : Tavik::IDataTable::progressDue();
}

void DataTable::showProgress(double done, double total) {
  ProgressBar* bar = ProgressBar::current();
  if (bar != nullptr) bar->show(done, total);
}

}  // namespace R
