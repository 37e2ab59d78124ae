// What an identifier is, as the engine's attribute calls tell it.
#ifndef TAVIK4R_MODEL_IDENTIFIERDESCRIPTION_H
#define TAVIK4R_MODEL_IDENTIFIERDESCRIPTION_H

#include <string>
#include <vector>

namespace Tavik {

class TavikSpace;

struct IdentifierDescription {
  std::wstring name;      // without scope
  std::wstring fullName;  // as the engine reports it
  int type = 0;           // the engine's attribute type code
  int storage = 0;        // the engine's storage code (0: none asked)
  int dimension = 0;
  // Declaration domain as declared, the set each entry runs over, its root
  // set and whether it holds integers. A set or index describes its set.
  std::vector<std::wstring> declared;
  std::vector<std::wstring> sets;
  std::vector<bool> integerSets;
  std::vector<std::wstring> roots;
  std::wstring range;  // element range set; empty when none
  bool integerRange = false;
  long count = -1;  // the engine's count of values; -1 if none
};

// A type code's kind ("set", "element parameter", ...) and its values' type
// ("double", "integer", "string", "element"); "" for none or unknown codes.
const char* kindName(int type);
const char* valueStorageName(int type, int storage);

// Describes the named identifier; throws the engine's refusal.
IdentifierDescription describeIdentifier(TavikSpace& space,
                                         const std::wstring& name);

}  // namespace Tavik

#endif
