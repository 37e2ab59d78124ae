// Engine identifiers as objects, and sets with all their labels.
#ifndef TAVIK4R_MODEL_SETIDENTIFIER_H
#define TAVIK4R_MODEL_SETIDENTIFIER_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ITavik.h"
#include "engine/TavikContract.h"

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

// A set's labels, read once: element numbers become labels and back
// without asking the engine.
class SetIdentifier : public BaseIdentifier {
 public:
  enum SetElementType : int { String = 0, Integer = 1 };

  SetIdentifier(std::wstring name, std::shared_ptr<ITavik> api, int handle,
                SetElementType elementType);

  // Element number of label, added first when the set adds missing labels;
  // throws when the label can't be had.
  int getElementFromLabel(std::wstring label);
  // Adds label to the engine set and here; false when the engine refuses.
  bool addMissingElement(std::wstring& label);
  // Whether a missing label is added rather than refused (a write's mode).
  bool addsMissingLabels() const { return addsMissing; }
  void setAddsMissingLabels(bool adds) { addsMissing = adds; }
  // How many labels this object added to the engine's set.
  long labelsAdded() const { return added; }

  // Element number of label without adding anything; false when missing.
  bool findElement(const std::wstring& label, int& element) const;
  // Label of an element number; throws when the set has no such element.
  const wchar_t* labelOf(int element) const;
  // The element numbers in the engine's ordinal order, added ones last.
  const std::vector<int>& ordinalElements() const { return ordered; }
  // The error raised for a label the set lacks.
  [[noreturn]] void throwMissingLabel(const std::wstring& label) const;

  SetElementType elementType;
  // Labels by their element's offset from firstElement (-1 while the set
  // is empty), and elements by label.
  std::vector<const wchar_t*> labels;
  std::map<std::wstring, int> elements;
  int firstElement = -1;

 private:
  void storeLabel(int element, const std::wstring& label);

  // Labels of elements numbered far outside the table, so the table never
  // grows without bound.
  std::map<int, const wchar_t*> sparseLabels;
  std::vector<int> ordered;
  long added = 0;
  bool addsMissing = false;
};

}  // namespace Tavik

#endif
