// Test instrumentation: call and lifecycle counters, injected failures of
// named entry points, and switches that make the engine misbehave in ways
// the package must survive. Driven through the TavikSim... functions only.
#ifndef TAVIK_SIM_INSTRUMENTATION_H
#define TAVIK_SIM_INSTRUMENTATION_H

#include <string>

#include "engine/TavikEntryPoints.h"

namespace Sim {

// The entry points, in the order of the package's list: kProjectOpen,
// kProjectClose, ...
enum Entry {
#define TAVIK_SIM_ENTRY(Accessor, Export, Bytes, Use, Parameters, Arguments) \
  k##Accessor,
  TAVIK_ENTRY_POINTS(TAVIK_SIM_ENTRY)
#undef TAVIK_SIM_ENTRY
      kEntryCount
};

// The entry point of an export name, with or without the "Tavik" prefix; -1
// when there is none.
int entryByName(const std::string& name);

enum Switch {
  kSwitchSilentLastError,    // the last-error call reports nothing
  kSwitchCloseFails,         // project close is refused, the project stays open
  kSwitchOrdinalOutOfRange,  // a set's last ordinal maps outside the set
  kSwitchNextOutOfRange,     // ValueNextW delivers elements outside their sets
  kSwitchAddNonConsecutive,  // a new label skips numbers
  kSwitchWriteBackLength,    // text reads store the text's length in Length
  kSwitchCardMore,           // a parameter's count is more than it holds
  kSwitchCardFewer,          // a parameter's count is fewer than it holds
  kSwitchKeepZeros,          // a zero, "" or element 0 assigned is stored
  kSwitchAssignThenRefuse,   // ValueAssignW stores the value, then refuses
  kSwitchUnpairedText,       // text values read end in an unpaired surrogate
  kSwitchCount
};

int switchByName(const std::string& name);

struct Fault {
  bool armed = false;
  bool every = false;  // every call fails, not only the n-th
  int remaining = 0;   // calls until the failing one
  int code = 0;
  std::wstring text;
};

// What happens to the process at a chosen call of an entry point, for the
// package's tests of interrupts and time limits in the middle of a transfer.
enum Disturbance {
  kDisturbInterrupt,  // raises SIGINT, as the user's Ctrl-C would
  kDisturbSleep       // sleeps, so a time limit passes
};

struct Disturb {
  bool armed = false;
  int remaining = 0;
  Disturbance what = kDisturbInterrupt;
  int milliseconds = 0;
};

class Instrumentation {
 public:
  void countCall(int entry) {
    ++calls_[entry];
    if (disturbArmed_) applyDisturbance(entry);
  }
  long long calls(int entry) const { return calls_[entry]; }

  // Throws the injected refusal when this call of the entry must fail.
  void checkFault(int entry) {
    if (faultsArmed_) applyFault(entry);
  }
  void setFault(int entry, int nth, int code, const std::wstring& text);
  void clearFault(int entry);
  // At the nth call (nth >= 1) of the entry point, once.
  void setDisturbance(int entry, int nth, Disturbance what, int milliseconds);

  bool on(Switch which) const { return switches_[which]; }
  void setSwitch(Switch which, bool on);

  void reset();

  long long handlesCreated = 0;
  long long handlesDeleted = 0;
  long long projectsOpened = 0;
  long long projectsClosed = 0;
  long long refusals = 0;

 private:
  void applyFault(int entry);
  void applyDisturbance(int entry);
  void updateArmed();

  long long calls_[kEntryCount] = {};
  Fault faults_[kEntryCount];
  bool faultsArmed_ = false;
  Disturb disturbs_[kEntryCount];
  bool disturbArmed_ = false;
  bool switches_[kSwitchCount] = {};
};

}  // namespace Sim

#endif
