// The progress bar of one long read or write, drawn by the cli package.
// The entry routine of a transfer opens one for its whole length; the
// transfer's tables (DataTable) find it as the current bar. Nothing of cli
// runs until the transfer has gone on for cli's `cli.progress_show_after`
// seconds; from then on cli's timer says when the bar is due an update.
#ifndef TAVIK4R_RBRIDGE_PROGRESSBAR_H
#define TAVIK4R_RBRIDGE_PROGRESSBAR_H

#include <Rcpp.h>

#include <chrono>
#include <string>
#include <utility>

namespace R {

class ProgressBar {
 public:
  // `label` names the bar, such as "Reading Cost".
  explicit ProgressBar(std::string label)
      : outer(active), label(std::move(label)) {
    active = this;
  }
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // The transfer's bar, or none outside a transfer.
  static ProgressBar* current() { return active; }
  // Set while the bar is due an update: before the bar is made, always
  // (show() then looks at the clock), then cli's timer flag.
  const volatile int* due();
  // `done` of `total` rows (total negative when not known); makes the bar
  // once the transfer has run long enough to show one.
  void show(double done, double total);
  // The transfer ended well: the bar shows its whole count and goes. Called
  // while the transfer's result is protected, since cli allocates; a bar
  // not finished goes when its transfer fails (the destructor).
  void finish() { end(true); }

 private:
  void end(bool whole);

  static ProgressBar* active;
  ProgressBar* outer;
  std::string label;
  std::chrono::steady_clock::time_point start =
      std::chrono::steady_clock::now();
  SEXP bar = R_NilValue;  // preserved while it is on
  double showAfter = -1;
  double shown = 0;
  double barTotal = -1;
};

}  // namespace R

#endif
