#include "model/SetIdentifier.h"

#include <algorithm>
#include <utility>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/WholeText.h"

namespace Tavik {

namespace {

// Offsets wrap like the engine's 32-bit ints, instead of overflowing.
int offsetOf(int element, int first) {
  return static_cast<int>(static_cast<unsigned int>(element) -
                          static_cast<unsigned int>(first));
}

// How far past its end the label table may grow for one element; numbers
// further out are kept apart.
std::size_t growthLimit(std::size_t size) {
  return size + std::max<std::size_t>(size, 1024);
}

}  // namespace

SetIdentifier::SetIdentifier(std::wstring name, std::shared_ptr<ITavik> api,
                             int handle, SetElementType elementType)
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
    throw TavikException("SetIdentifier::ctor::SetOrdinalToElement", this->api);
  }
  if (cardinality == -1 || firstElement == -1)
    throw TavikException("SetIdentifier::ctor::load", this->api);

  // The engine refusing the ordinal after the last ends the set. Any other
  // refusal would leave the set short of labels or with another element's
  // label, and the set is cached: better no set than a wrong one.
  static wchar_t buffer[300];
  int element = 0;
  for (int ordinal = 1;; ++ordinal) {
    if (!this->api->SetOrdinalToElement(handle, ordinal, &element)) {
      if (ordinal <= cardinality)
        throw TavikException("SetIdentifier::ctor::SetOrdinalToElement",
                             this->api);
      break;
    }
    // A label that filled the buffer is read again until it fits: two
    // labels cut to the same start would otherwise become one.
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

void SetIdentifier::storeLabel(int element, const std::wstring& label) {
  const int offset = offsetOf(element, firstElement);
  const wchar_t* text =
      elements.insert_or_assign(label, element).first->first.c_str();
  if (offset >= 0) {
    const std::size_t slot = static_cast<std::size_t>(offset);
    if (slot < labels.size()) {
      labels[slot] = text;
      return;
    }
    if (slot <= growthLimit(labels.size())) {
      labels.resize(slot + 1, nullptr);
      labels[slot] = text;
      return;
    }
  }
  sparseLabels[element] = text;
}

int SetIdentifier::getElementFromLabel(std::wstring label) {
  int element = 0;
  if (findElement(label, element)) return element;
  if (addsMissingLabels() && addMissingElement(label) &&
      findElement(label, element))
    return element;
  throwMissingLabel(label);
}

bool SetIdentifier::addMissingElement(std::wstring& label) {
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

bool SetIdentifier::findElement(const std::wstring& label, int& element) const {
  auto entry = elements.find(label);
  if (entry == elements.end()) return false;
  element = entry->second;
  return true;
}

const wchar_t* SetIdentifier::labelOf(int element) const {
  const int offset = offsetOf(element, firstElement);
  if (offset >= 0 && static_cast<std::size_t>(offset) < labels.size() &&
      labels[offset] != nullptr)
    return labels[offset];
  auto sparse = sparseLabels.find(element);
  if (sparse != sparseLabels.end()) return sparse->second;
  throw TavikException("Couldn't find set element number " +
                       std::to_string(element) + " in Set " + w2a(name));
}

void SetIdentifier::throwMissingLabel(const std::wstring& label) const {
  TavikFault fault(TavikFault::Label);
  fault.set = name;
  fault.label = label;
  throw TavikException("Couldn't find set element with label " + w2a(label) +
                           " in Set " + w2a(name),
                       fault);
}

}  // namespace Tavik
