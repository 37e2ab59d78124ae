/*
 * Resolves a name to its cached set through a guarded temporary handle. An index resolves to the
 * set of that index. A root set or subset passes the guard itself to cachedSet. Any other
 * identifier type raises runtime_error.
 */
#include "model/SetMembers.h"

#include <stdexcept>

#include "engine/TextConversion.h"
#include "model/HandleGuard.h"
#include "model/TavikSpace.h"

namespace Tavik {

std::shared_ptr<SetIdentifier> setNamed(TavikSpace& space,
                                        const std::wstring& name) {
  const int handle = space.createIdentifierHandle(name);
  HandleGuard identifier(space.api, handle);
  const int type = space.getAttributeType(handle);
  // An index's own handle goes back when `identifier` does.
  if (type == TAVIK_TYPE_INDEX) return space.cachedSet(space.setOfIndex(handle));
  if (type != TAVIK_TYPE_ROOT_SET && type != TAVIK_TYPE_SUBSET)
    throw std::runtime_error(w2a(L"'" + name + L"' is not a set"));
  return space.cachedSet(std::move(identifier));
}

}  // namespace Tavik
