/*
 * Builds an IdentifierDescription from the engine's attribute calls, made through TavikSpace and
 * its api. Each handle obtained along the way sits in a HandleGuard, so it goes back to the engine
 * on return or on a throw. A set or index describes only its set and returns early; any other
 * identifier gets one sets, roots and integerSets entry per declaration-domain entry.
 */
#include "model/IdentifierDescription.h"

#include "model/TavikSpace.h"

namespace Tavik {

namespace {

std::wstring nameOf(TavikSpace& space, int handle) {
  return TavikSpace::shortName(space.getAttributeName(handle));
}

// The name of the set's root set (the set's own, for a root set).
std::wstring rootOf(TavikSpace& space, int setHandle) {
  std::vector<int> roots = space.getAttributeRootDomain(setHandle);
  std::vector<HandleGuard> guards;
  // The root handles are guarded before any name is read, so they are given back even if naming
  // throws; only the first root is named.
  for (int root : roots) guards.emplace_back(space.api, root);
  return nameOf(space, roots.empty() ? setHandle : roots[0]);
}

// The set an entry of a declaration domain runs over: the entry itself, or
// the one set of an index. Its handle is the caller's to keep.
int setOfEntry(TavikSpace& space, int entry, HandleGuard& inner) {
  // An index goes through setOfIndex, whose guard moves into inner so the set handle outlives this
  // call.
  if (space.getAttributeType(entry) != TAVIK_TYPE_INDEX) return entry;
  inner = space.setOfIndex(entry);
  return inner.get();
}

void addSet(TavikSpace& space, int setHandle,
            IdentifierDescription& description) {
  description.sets.push_back(nameOf(space, setHandle));
  description.roots.push_back(rootOf(space, setHandle));
  // A set whose root is named Integers, such as a subset of Integers, is flagged as holding
  // integers.
  description.integerSets.push_back(description.roots.back() == L"Integers");
}

}  // namespace

const char* kindName(int type) {
  switch (type) {
    case TAVIK_TYPE_ROOT_SET:
    case TAVIK_TYPE_SUBSET: return "set";
    case TAVIK_TYPE_INDEX: return "index";
    case TAVIK_TYPE_PARAMETER: return "parameter";
    case TAVIK_TYPE_VARIABLE: return "variable";
    case TAVIK_TYPE_ELEMENT_PARAMETER: return "element parameter";
    case TAVIK_TYPE_ELEMENT_VARIABLE: return "element variable";
    case TAVIK_TYPE_STRING_PARAMETER: return "string parameter";
    default: return "";
  }
}

const char* valueStorageName(int type, int storage) {
  switch (type) {
    case TAVIK_TYPE_ELEMENT_PARAMETER:
    case TAVIK_TYPE_ELEMENT_VARIABLE: return "element";
    case TAVIK_TYPE_STRING_PARAMETER: return "string";
    case TAVIK_TYPE_PARAMETER:
    case TAVIK_TYPE_VARIABLE:
      // Only parameters and variables have a storage code; both integer codes read as integer.
      switch (storage) {
        case TAVIK_STORAGE_DOUBLE: return "double";
        case TAVIK_STORAGE_INTEGER:
        case TAVIK_STORAGE_INTEGER_OTHER: return "integer";
        case TAVIK_STORAGE_STRING: return "string";
        default: return "";
      }
    default: return "";
  }
}

IdentifierDescription describeIdentifier(TavikSpace& space,
                                         const std::wstring& identifierName) {
  std::shared_ptr<ITavik>& api = space.api;
  IdentifierDescription description;
  const int handle = space.createIdentifierHandle(identifierName);
  // Guarding right after creation gives the handle back on each early return and on any throw
  // below.
  HandleGuard identifier(api, handle);

  description.fullName = space.getAttributeName(handle);
  description.name = TavikSpace::shortName(description.fullName);
  description.type = space.getAttributeType(handle);
  description.dimension = space.getAttributeDimension(handle);

  // description.count keeps its -1 when ValueCard refuses.
  int count = -1;
  if (description.type == TAVIK_TYPE_ROOT_SET ||
      description.type == TAVIK_TYPE_SUBSET ||
      description.type == TAVIK_TYPE_INDEX) {
    // A set, or an index over a set: the set's own elements.
    HandleGuard inner;
    const int setHandle = description.type == TAVIK_TYPE_INDEX
                              ? setOfEntry(space, handle, inner)
                              : handle;
    addSet(space, setHandle, description);
    if (api->ValueCard(setHandle, &count)) description.count = count;
    return description;
  }

  if (description.type == TAVIK_TYPE_PARAMETER ||
      description.type == TAVIK_TYPE_VARIABLE) {
    int storage = 0;
    if (api->AttributeStorage(handle, &storage)) description.storage = storage;
  }
  if (description.type == TAVIK_TYPE_ELEMENT_PARAMETER ||
      description.type == TAVIK_TYPE_ELEMENT_VARIABLE) {
    const int range = space.getAttributeElementRange(handle);
    // The range handle is guarded before naming, since nameOf and rootOf may throw.
    HandleGuard guard(api, range);
    description.range = nameOf(space, range);
    description.integerRange = rootOf(space, range) == L"Integers";
  }
  const std::vector<int> domain = space.getAttributeDeclarationDomain(handle);
  std::vector<HandleGuard> guards;
  // All domain handles are guarded in a first pass, so a throw while naming the first entry still
  // gives back every later entry's handle.
  for (int entry : domain) guards.emplace_back(api, entry);
  for (int entry : domain) {
    description.declared.push_back(nameOf(space, entry));
    // inner lives for one iteration, so an index entry's set handle is given back once its names
    // are recorded.
    HandleGuard inner;
    addSet(space, setOfEntry(space, entry, inner), description);
  }
  if (api->ValueCard(handle, &count)) description.count = count;
  return description;
}

}  // namespace Tavik
