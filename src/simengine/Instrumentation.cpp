/*
 * Keeps the test engine's call counts per entry point, armed faults and disturbances, misbehaviour
 * switches and lifecycle counters, indexed by entry number or Switch value. entryByName and
 * switchByName turn the names used by the test controls into those indexes. countCall counts a
 * call and may then sleep or raise SIGINT, and checkFault may throw the injected Refusal.
 * faultsArmed_ and disturbArmed_ let both of them skip the per-entry lookup while nothing is
 * armed. reset returns every table to its default and also turns off ValueColumn's shared
 * keep-zeros flag.
 */
#include "simengine/Instrumentation.h"

#include "simengine/Refusal.h"
#include "simengine/ValueColumn.h"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace Sim {

namespace {

// Built from the same entry list as the Entry enum, so index e holds the export name of entry e.
const char* const kEntryNames[kEntryCount] = {
#define TAVIK_SIM_NAME(Accessor, Export, Bytes, Use, Parameters, Arguments) \
#Export,
    TAVIK_ENTRY_POINTS(TAVIK_SIM_NAME)
#undef TAVIK_SIM_NAME
};

// Listed in the order of the Switch enumerators, because the index that switchByName returns is
// used as the Switch.
const char* const kSwitchNames[kSwitchCount] = {
    "silent_last_error", "close_fails",        "ordinal_out_of_range",
    "next_out_of_range", "add_nonconsecutive", "write_back_length",
    "card_more",         "card_fewer",         "keep_zeros",
    "assign_then_refuse", "unpaired_text"};

}  // namespace

int entryByName(const std::string& name) {
  for (int e = 0; e < kEntryCount; ++e) {
    std::string full = kEntryNames[e];
    // Accepts the export name as it stands or without its "Tavik" prefix. The search is linear,
    // and the first entry that matches wins.
    if (name == full || "Tavik" + name == full) return e;
  }
  return -1;
}

int switchByName(const std::string& name) {
  for (int s = 0; s < kSwitchCount; ++s) {
    if (name == kSwitchNames[s]) return s;
  }
  return -1;
}

void Instrumentation::updateArmed() {
  faultsArmed_ = false;
  // faultsArmed_ ends true if any entry still has an armed fault.
  for (const Fault& fault : faults_) faultsArmed_ = faultsArmed_ || fault.armed;
}

void Instrumentation::setFault(int entry, int nth, int code,
                               const std::wstring& text) {
  Fault& fault = faults_[entry];
  fault.armed = true;
  // With nth 0 every call fails. Otherwise remaining counts down to the failing call: nth 3 lets
  // two calls pass, fails the third and then disarms the fault.
  fault.every = nth == 0;
  fault.remaining = nth;
  fault.code = code;
  fault.text = text;
  faultsArmed_ = true;
}

void Instrumentation::clearFault(int entry) {
  faults_[entry] = Fault();
  updateArmed();
}

void Instrumentation::applyFault(int entry) {
  Fault& fault = faults_[entry];
  if (!fault.armed) return;
  // Built before clearFault resets the fault to a default Fault.
  Refusal refusal(fault.code, fault.text);
  if (!fault.every) {
    if (--fault.remaining > 0) return;
    clearFault(entry);
  }
  throw refusal;
}

void Instrumentation::setSwitch(Switch which, bool on) {
  switches_[which] = on;
  // The keep-zeros switch also sets ValueColumn's static flag, which the default test of every
  // column reads.
  if (which == kSwitchKeepZeros) ValueColumn::keepDefaults(on);
}

void Instrumentation::setDisturbance(int entry, int nth, Disturbance what,
                                     int milliseconds) {
  Disturb& disturb = disturbs_[entry];
  disturb.armed = nth >= 1;
  disturb.remaining = nth;
  disturb.what = what;
  disturb.milliseconds = milliseconds;
  disturbArmed_ = false;
  for (const Disturb& d : disturbs_) disturbArmed_ = disturbArmed_ || d.armed;
}

void Instrumentation::applyDisturbance(int entry) {
  Disturb& disturb = disturbs_[entry];
  if (!disturb.armed || --disturb.remaining > 0) return;
  const Disturb fired = disturb;
  // Disarms the entry first (nth -1 is below 1), so each disturbance fires only once. fired still
  // holds the settings it had before.
  setDisturbance(entry, -1, kDisturbInterrupt, 0);
  if (fired.what == kDisturbInterrupt) {
    std::raise(SIGINT);
    return;
  }
#ifdef _WIN32
  Sleep(static_cast<DWORD>(fired.milliseconds));
#else
  struct timespec wait;
  wait.tv_sec = fired.milliseconds / 1000;
  wait.tv_nsec = static_cast<long>(fired.milliseconds % 1000) * 1000000L;
  // nanosleep writes the time left back into wait, so an interrupted sleep goes on for the rest.
  // 2500 ms becomes 2 s and 500000000 ns.
  while (nanosleep(&wait, &wait) != 0) {
  }
#endif
}

void Instrumentation::reset() {
  ValueColumn::keepDefaults(false);
  for (long long& c : calls_) c = 0;
  for (Fault& fault : faults_) fault = Fault();
  for (bool& s : switches_) s = false;
  faultsArmed_ = false;
  for (Disturb& d : disturbs_) d = Disturb();
  disturbArmed_ = false;
  handlesCreated = handlesDeleted = projectsOpened = projectsClosed = 0;
  refusals = 0;
}

}  // namespace Sim
