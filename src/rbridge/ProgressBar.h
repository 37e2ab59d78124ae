// The progress bar of one long read or write, drawn by the cli package.
// The entry routine of a transfer opens one for its whole length; the
// tables of the transfer find it as the current bar. Nothing of cli runs
// until the transfer has gone on for cli's `cli.progress_show_after`
// seconds: shorter transfers never make a bar; from then on cli's timer
// says when the bar is due an update.
#ifndef TAVIK4R_RBRIDGE_PROGRESSBAR_H
#define TAVIK4R_RBRIDGE_PROGRESSBAR_H

#include <Rcpp.h>

#include <chrono>
#include <string>

namespace R {

class ProgressBar {
 public:
  // `label` names the bar, such as "Reading Cost".
  explicit ProgressBar(std::string label);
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
  void finish();

 private:
  double elapsed() const;
  void make(double total);
  void end(bool whole);

  static ProgressBar* active;
  ProgressBar* outer;
  std::string label;
  std::chrono::steady_clock::time_point start;
  SEXP bar = R_NilValue;
  const volatile int always = 1;
  double showAfter = -1;
  double shown = 0;
  double barTotal = -1;
  bool ended = false;
};

}  // namespace R

#endif
