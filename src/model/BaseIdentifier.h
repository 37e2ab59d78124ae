// Common base of every object that holds an engine identifier handle.
#ifndef TAVIK4R_MODEL_BASEIDENTIFIER_H
#define TAVIK4R_MODEL_BASEIDENTIFIER_H

#include <memory>
#include <string>
#include <utility>

#include "engine/ITavik.h"

namespace Tavik {

class BaseIdentifier {
 public:
  BaseIdentifier(std::wstring name, std::shared_ptr<ITavik> api, int handle)
      : name(std::move(name)), api(std::move(api)), handle(handle) {}
  virtual ~BaseIdentifier() {
    if (api && !projectIsClosed) api->IdentifierHandleDelete(handle);
  }
  BaseIdentifier(const BaseIdentifier&) = delete;
  BaseIdentifier& operator=(const BaseIdentifier&) = delete;

  // While a project is open the handle is given back on destruction;
  // once it is closed the engine has already dropped it.
  void setProjectIsClosed(bool closed) { projectIsClosed = closed; }

  std::wstring name;  // without its scope
  std::shared_ptr<ITavik> api;
  int handle;
  bool projectIsClosed = true;
};

}  // namespace Tavik

#endif
