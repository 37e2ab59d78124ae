// The data an identifier holds, read through the engine before a write
// changes it, so that a write the engine refuses half way can put it back.
#ifndef TAVIK4R_MODEL_IDENTIFIERSNAPSHOT_H
#define TAVIK4R_MODEL_IDENTIFIERSNAPSHOT_H

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ITavik.h"
#include "engine/TavikException.h"
#include "model/KeptTexts.h"
#include "model/TupleCalls.h"
#include "model/WholeText.h"

namespace Tavik {

class Checkpoint;

// Each snapshot captures once and restores (or removes) at most once.
class IdentifierSnapshot {
 public:
  // What the values are: numbers, integers (element numbers too) or texts.
  enum Kind { Numbers, Integers, Texts };

  IdentifierSnapshot(std::shared_ptr<ITavik> api, int handle,
                     std::size_t dimension, Kind kind)
      : api(std::move(api)),
        calls(*this->api),
        handle(handle),
        dimension(dimension),
        valueKind(kind) {}

  // The checkpoint the capture loops pass once per value, so that the user
  // can stop a long copy; none by default. Restoring checks nothing.
  void checkWith(Checkpoint* each) { checkpoint = each; }
  // Reads every stored tuple and value (a scalar's one value); throws the
  // engine's refusal as a TavikException with context.
  void capture(const char* context);
  // Reads the values the given tuples hold now (the defaults where none),
  // for a write that changes only those tuples.
  void captureAt(const int* tuples, std::size_t rows, const char* context);
  // Empties the identifier (unless it is a scalar) and assigns every kept
  // value back; after captureAt, assigns back the kept values of the first
  // `changed` tuples, the last first, without emptying. False when the
  // engine refuses a call, with failure holding the engine's reason.
  bool restore(std::size_t changed);
  // Reads the identifier and, when one of the tuples in absent still holds
  // a value (an engine that keeps a zero it was given), empties it and
  // assigns back every other value. False when the engine refuses, with
  // failure holding its reason. A default assigned is the only way to
  // remove one tuple, and only reading tells whether it did.
  bool removeKept(const std::set<std::vector<int>>& absent);
  // Whether kept value k is a value, not the engine's default.
  bool heldAt(std::size_t k) const;
  // The kept tuple k (dimension ints).
  const int* tupleAt(std::size_t k) const { return &tuples[k * dimension]; }

  std::size_t size() const { return count; }
  // How many kept values the last restore wrote back.
  std::size_t restored() const { return written; }
  // Whether the last restore got as far as emptying the identifier.
  bool emptied() const { return wasEmptied; }
  std::string failure() const { return refused.what(); }
  const TavikFault& failureFault() const { return refused.fault(); }
  // A scalar's restore found another value there before it was refused.
  bool sawOtherValue() const { return seenOther; }
  bool scalar() const { return dimension == 0; }
  Kind kind() const { return valueKind; }

 private:
  static constexpr int kTextBuffer = 256;

  void keepValue(std::size_t k, int* tuple, const char* context);
  const wchar_t* wholeText(int* tuple, std::size_t& length,
                           const char* context);
  void resizeRows(std::size_t rows);
  bool holdsKept(const char* context);
  bool restoreScalar(const char* context);
  bool assignKept(std::size_t k, const char* context);
  bool assignAll(const std::set<std::vector<int>>* skip, const char* context);
  // The engine's tuple of kept value k; null for a scalar.
  int* tupleOf(std::size_t k) {
    return dimension > 0 ? &tuples[k * dimension] : nullptr;
  }

  std::shared_ptr<ITavik> api;
  const TupleCalls calls;
  int handle;
  std::size_t dimension;
  Kind valueKind;
  Checkpoint* checkpoint = nullptr;

  std::size_t count = 0;
  std::vector<int> tuples;
  std::vector<double> numbers;
  std::vector<int> integers;
  KeptTexts texts;
  WholeText whole;
  // What the engine last handed over or is given, and its text's room.
  tagTavikValueW record;
  wchar_t buffer[kTextBuffer];

  bool partial = false;
  std::size_t written = 0;
  bool wasEmptied = false;
  bool seenOther = false;
  TavikException refused{std::string()};
};

}  // namespace Tavik

#endif
