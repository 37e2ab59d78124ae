// Reading and writing the values of parameters and variables.
#include <cstring>

#include "simengine/Engine.h"
#include "simengine/EntryPoints.h"
#include "simengine/TextTransfer.h"

using namespace Sim;

namespace {

// Thrown by dataOf and ValueNextW when the identifier's kind is not Data.
[[noreturn]] __attribute__((noinline)) void refuseNoValues(
    const Identifier& identifier) {
  throw Refusal(kWrongType, quoted(identifier.name) + L" has no values");
}

[[noreturn]] __attribute__((noinline)) void refuseNoTuple(
    const Identifier& identifier) {
  // Thrown by checkTupleArgument when an identifier with a domain gets a null tuple.
  throw Refusal(kBadArgument,
                L"a tuple is needed for " + quoted(identifier.name));
}

Identifier& dataOf(Engine& engine, int handle) {
  // Resolves the handle and refuses any identifier that is not Data, so callers can go on to use
  // identifier.data.
  Identifier& identifier = engine.identifier(handle);
  if (identifier.kind != IdentifierKind::Data) refuseNoValues(identifier);
  return identifier;
}

// The tuple argument: needed unless the identifier is a scalar.
inline void checkTupleArgument(const Identifier& identifier, const int* tuple) {
  // An identifier with an empty domain is a scalar and may take a null tuple.
  if (tuple == nullptr && !identifier.domain.empty()) refuseNoTuple(identifier);
}

}  // namespace

extern "C" int TAVIK_CALL TavikValueResetHandle(int handle) {
  return runEntry(kValueResetHandle, Needs::Project, [&](Engine& engine) {
    dataOf(engine, handle);
    // Sets the handle's cursor back to 0, so the next ValueNextW starts again at the first stored
    // tuple.
    engine.handle(handle).cursor = 0;
    return 1;
  });
}

// Delivers the stored tuples in ascending tuple order, one per call; 0
// after the last, which is not an error.
extern "C" int TAVIK_CALL TavikValueNextW(int handle, int* tuple,
                                          tagTavikValueW* value) {
  return runEntry(kValueNextW, Needs::Project, [&](Engine& engine) {
    HandleEntry& entry = engine.handle(handle);
    Identifier& identifier = engine.project().identifier(entry.identifier);
    if (identifier.kind != IdentifierKind::Data) refuseNoValues(identifier);
    requirePointer(value);
    checkTupleArgument(identifier, tuple);
    TupleStore& store = *identifier.data;
    // Normalised before the cursor is compared with size, so the count and the slot order used are
    // those after normalising.
    store.normalise();
    if (entry.cursor >= store.size()) return 0;
    const ValueColumn& values = store.values();
    // A text record is checked before the cursor moves, so a refused buffer leaves the same tuple
    // for the next call.
    if (values.kind() == ValueKind::String)
      checkValueRecord(values.kind(), *value);
    // The slot is the cursor before the increment, and each delivering call advances it by one.
    size_t slot = entry.cursor++;
    const size_t dim = identifier.domain.size();
    // A scalar's tuple may be null, so the tuple is written only when there are domain sets.
    if (dim > 0) {
      const int* from = store.tupleAt(slot);
      for (size_t k = 0; k < dim; ++k) tuple[k] = from[k];
    }
    Instrumentation& instrumentation = engine.instrumentation;
    switch (values.kind()) {
      // Numbers and ints are copied directly. Only texts go through writeValue, which applies the
      // write-back and unpaired-text switches.
      case ValueKind::Double: value->Double = values.numberAt(slot); break;
      case ValueKind::String:
        writeValue(values, slot, *value,
                   instrumentation.on(kSwitchWriteBackLength),
                   instrumentation.on(kSwitchUnpairedText));
        break;
      default: value->Int = values.integerAt(slot);
    }
    if (instrumentation.on(kSwitchNextOutOfRange)) {
      Project& project = engine.project();
      // The switch overwrites the first tuple element and, when the identifier has a range set,
      // the value's Int, each with an element from outsideOf.
      if (dim > 0) tuple[0] = outsideOf(project.set(identifier.domainSets[0]));
      if (identifier.range >= 0)
        value->Int = outsideOf(project.set(identifier.range));
    }
    return 1;
  });
}

// One value: of a scalar with a null tuple, else of one tuple. Tuples
// without a stored value read as 0, 0.0, "" or element 0.
extern "C" int TAVIK_CALL TavikValueRetrieveW(int handle, int* tuple,
                                              tagTavikValueW* value) {
  return runEntry(kValueRetrieveW, Needs::Project, [&](Engine& engine) {
    Identifier& identifier = dataOf(engine, handle);
    requirePointer(value);
    checkTupleArgument(identifier, tuple);
    // For a scalar the domain is empty and checkTuple checks nothing, so a null tuple passes here.
    checkTuple(engine.project(), identifier, tuple);
    TupleStore& store = *identifier.data;
    ValueKind kind = store.values().kind();
    checkValueRecord(kind, *value);
    // A negative slot means no value is stored for the tuple, so the kind's default is written.
    long slot = store.find(tuple);
    bool writeBack = engine.instrumentation.on(kSwitchWriteBackLength);
    if (slot < 0) {
      writeDefault(kind, *value, writeBack);
    } else {
      writeValue(store.values(), static_cast<size_t>(slot), *value, writeBack,
                 engine.instrumentation.on(kSwitchUnpairedText));
    }
    return 1;
  });
}

// Stores one value; a default value removes the tuple.
extern "C" int TAVIK_CALL TavikValueAssignW(int handle, int* tuple,
                                            tagTavikValueW* value) {
  return runEntry(kValueAssignW, Needs::Project, [&](Engine& engine) {
    Identifier& identifier = dataOf(engine, handle);
    requirePointer(value);
    checkTupleArgument(identifier, tuple);
    Project& project = engine.project();
    checkTuple(project, identifier, tuple);
    // readValue runs first, so a bad element or a negative text length is refused before anything
    // is stored. The refusal switch below throws only after assign.
    identifier.data->assign(tuple, readValue(project, identifier, *value));
    // An engine may refuse after it has stored: the caller can't tell.
    if (engine.instrumentation.on(kSwitchAssignThenRefuse))
      throw Refusal(kInternal, L"stored, then refused");
    return 1;
  });
}

extern "C" int TAVIK_CALL TavikIdentifierEmpty(int handle) {
  return runEntry(kIdentifierEmpty, Needs::Project, [&](Engine& engine) {
    // dataOf refuses anything that is not data before the store's clear is called.
    dataOf(engine, handle).data->clear();
    return 1;
  });
}
