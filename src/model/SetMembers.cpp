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
  if (type == TAVIK_TYPE_INDEX) {
    // The index's own handle goes back when `identifier` does.
    HandleGuard inner;
    space.setOfIndex(handle, inner);
    return space.cachedSet(std::move(inner));
  }
  if (type != TAVIK_TYPE_ROOT_SET && type != TAVIK_TYPE_SUBSET)
    throw std::runtime_error(w2a(L"'" + name + L"' is not a set"));
  return space.cachedSet(std::move(identifier));
}

}  // namespace Tavik
