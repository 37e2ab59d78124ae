// Identifier objects made from engine handles, sets cached by full name.
#ifndef TAVIK4R_MODEL_TAVIKSPACE_H
#define TAVIK4R_MODEL_TAVIKSPACE_H

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/ITavik.h"
#include "model/MultiDimIdentifier.h"
#include "model/SetIdentifier.h"

namespace Tavik {

class TavikSpace {
 public:
  explicit TavikSpace(std::shared_ptr<ITavik> api) : api(std::move(api)) {}
  TavikSpace(const TavikSpace&) = delete;
  TavikSpace& operator=(const TavikSpace&) = delete;

  // The cached set of that name, or of the index of that name.
  std::shared_ptr<SetIdentifier> setNamed(const std::wstring& name);
  std::shared_ptr<MultiDimIdentifier> createMultiDimIdentifier(
      std::wstring identifierName);

  std::shared_ptr<ITavik> api;
  std::map<std::wstring, std::shared_ptr<SetIdentifier>> sets;
};

}  // namespace Tavik

#endif
