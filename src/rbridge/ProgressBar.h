// The cli progress bar of one transfer, where its tables find it. Nothing
// of cli runs before `cli.progress_show_after` seconds.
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
  ~ProgressBar() {
    active = outer;
    end(false);
  }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `done` of `total` rows (negative: not known); makes the bar when due.
  void show(double done, double total);
  // Ends the bar whole, while the result is protected (cli allocates).
  void finish() { end(true); }

 private:
  friend class DataTable;  // finds the bar and when it is due
  void end(bool whole);

  static inline ProgressBar* active = nullptr;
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
