// Engine identifiers as objects, and sets with all their labels.
#ifndef TAVIK4R_MODEL_SETIDENTIFIER_H
#define TAVIK4R_MODEL_SETIDENTIFIER_H

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ITavik.h"
#include "engine/TavikContract.h"
#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/WholeText.h"

namespace Tavik {

// Every object that holds an engine identifier handle.
class BaseIdentifier {
 public:
  BaseIdentifier(std::wstring name, std::shared_ptr<ITavik> api, int handle)
      : name(std::move(name)), api(std::move(api)), handle(handle) {}
  virtual ~BaseIdentifier() {
    if (api && !projectIsClosed) api->IdentifierHandleDelete(handle);
  }
  BaseIdentifier(const BaseIdentifier&) = delete;
  BaseIdentifier& operator=(const BaseIdentifier&) = delete;

  // Once the project is closed the engine has already dropped the handle.
  void setProjectIsClosed(bool closed) { projectIsClosed = closed; }

  std::wstring name;  // without its scope
  std::shared_ptr<ITavik> api;
  int handle;
  bool projectIsClosed = true;
};

// A set with its labels, read once, so labels need no engine call.
class SetIdentifier : public BaseIdentifier {
 public:
  enum SetElementType : int { String = 0, Integer = 1 };

  SetIdentifier(std::wstring name, std::shared_ptr<ITavik> api, int handle,
                SetElementType elementType)
      : BaseIdentifier(std::move(name), std::move(api), handle),
        elementType(elementType) {
    int cardinality = -1;
    if (!this->api->ValueCard(handle, &cardinality))
      throw TavikException("SetIdentifier::ctor::ValueCard", this->api);
    labels.assign(static_cast<std::size_t>(std::max(cardinality, 0)), nullptr);
    // A set without elements has no ordinal 1; its first element is the one
    // the engine hands out when a label is added.
    if (!this->api->SetOrdinalToElement(handle, 1, &firstElement)) {
      firstElement = -1;
      if (cardinality == 0) return;
      throw TavikException("SetIdentifier::ctor::SetOrdinalToElement",
                           this->api);
    }
    if (cardinality == -1 || firstElement == -1)
      throw TavikException("SetIdentifier::ctor::load", this->api);

    // A refusal before the last ordinal fails: the set is cached, and better
    // no set than one short of labels.
    static wchar_t buffer[300];
    int element = 0;
    for (int ordinal = 1;; ++ordinal) {
      if (!this->api->SetOrdinalToElement(handle, ordinal, &element)) {
        if (ordinal <= cardinality)
          throw TavikException("SetIdentifier::ctor::SetOrdinalToElement",
                               this->api);
        break;
      }
      // Read whole: two labels cut to the same start would become one.
      const std::wstring label = WholeText::readString(
          [&](tagTavikStringW& record) {
            return this->api->SetElementToNameW(handle, element, &record);
          },
          buffer, 300, "SetIdentifier::ctor::SetElementToNameW", this->api,
          [this] { return "A label of set " + w2a(this->name); });
      ordered.push_back(element);
      storeLabel(element, label);
    }
  }

  // Element number of label, added first when the set adds missing ones.
  int getElementFromLabel(std::wstring label) {
    int element = 0;
    if (findElement(label, element)) return element;
    if (addsMissingLabels() && addMissingElement(label) &&
        findElement(label, element))
      return element;
    throwMissingLabel(label);
  }
  // Adds label to the engine set and here; false when the engine refuses.
  bool addMissingElement(std::wstring& label) {
    int element = 0;
    if (!api->SetAddElement(handle, const_cast<wchar_t*>(label.c_str()),
                            &element))
      return false;
    if (firstElement == -1 && elements.empty()) firstElement = element;
    storeLabel(element, label);
    ordered.push_back(element);
    ++added;
    return true;
  }
  // Whether a missing label is added rather than refused (a write's mode).
  bool addsMissingLabels() const { return addsMissing; }
  void setAddsMissingLabels(bool adds) { addsMissing = adds; }
  // How many labels this object added to the engine's set.
  long labelsAdded() const { return added; }

  // Element number of label without adding anything; false when missing.
  bool findElement(const std::wstring& label, int& element) const {
    auto entry = elements.find(label);
    if (entry == elements.end()) return false;
    element = entry->second;
    return true;
  }
  // Label of an element number; throws when the set has no such element.
  const wchar_t* labelOf(int element) const {
    const int offset = offsetOf(element);
    if (offset >= 0 && static_cast<std::size_t>(offset) < labels.size() &&
        labels[offset] != nullptr)
      return labels[offset];
    auto sparse = sparseLabels.find(element);
    if (sparse != sparseLabels.end()) return sparse->second;
    throw TavikException("Couldn't find set element number " +
                         std::to_string(element) + " in Set " + w2a(name));
  }
  // The element numbers in the engine's ordinal order, added ones last.
  const std::vector<int>& ordinalElements() const { return ordered; }
  // The error raised for a label the set lacks.
  [[noreturn]] void throwMissingLabel(const std::wstring& label) const {
    TavikFault fault(TavikFault::Label);
    fault.set = name;
    fault.label = label;
    throw TavikException("Couldn't find set element with label " + w2a(label) +
                             " in Set " + w2a(name),
                         fault);
  }

  SetElementType elementType;
  // Labels by offset from firstElement (-1: no element yet); elements by label.
  std::vector<const wchar_t*> labels;
  std::map<std::wstring, int> elements;
  int firstElement = -1;

 private:
  // Offsets wrap like the engine's 32-bit ints, instead of overflowing.
  int offsetOf(int element) const {
    return static_cast<int>(static_cast<unsigned int>(element) -
                            static_cast<unsigned int>(firstElement));
  }

  void storeLabel(int element, const std::wstring& label) {
    const int offset = offsetOf(element);
    const wchar_t* text =
        elements.insert_or_assign(label, element).first->first.c_str();
    // The table grows by its size (1024 at least) at most for one element.
    const std::size_t slot = static_cast<std::size_t>(offset);
    if (offset >= 0 &&
        slot <= labels.size() + std::max<std::size_t>(labels.size(), 1024)) {
      if (slot >= labels.size()) labels.resize(slot + 1, nullptr);
      labels[slot] = text;
    } else {
      sparseLabels[element] = text;
    }
  }

  // Labels numbered far outside the table, which never grows unbounded.
  std::map<int, const wchar_t*> sparseLabels;
  std::vector<int> ordered;
  long added = 0;
  bool addsMissing = false;
};

}  // namespace Tavik

#endif
