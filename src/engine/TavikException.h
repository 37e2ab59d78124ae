// Engine failures and faults in the caller's data.
#ifndef TAVIK4R_ENGINE_TAVIKEXCEPTION_H
#define TAVIK4R_ENGINE_TAVIKEXCEPTION_H

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/ITavik.h"
#include "engine/TavikFault.h"
#include "engine/TextConversion.h"

namespace Tavik {

// The engine's own account of its last failure; false when it has none.
inline bool lastEngineError(const std::shared_ptr<ITavik>& api, int& code,
                            std::wstring& text) {
  wchar_t buffer[512] = {0};
  int reported = 0;
  if (!api || !api->APILastError(&reported, buffer)) return false;
  // An engine that fills the whole buffer must not make us read past it.
  buffer[511] = L'\0';
  code = reported;
  text = buffer;
  return true;
}

class TavikException : public std::runtime_error {
 public:
  // Message from the engine's last error, asked once; context names the
  // failing operation when the engine has nothing to say.
  TavikException(const std::string& context, const std::shared_ptr<ITavik>& api)
      : TavikException(fromEngine(context, api)) {}
  // A ready message and what is known of the fault; the engine is not asked.
  explicit TavikException(const std::string& message,
                          const TavikFault& fault = TavikFault())
      : std::runtime_error(message),
        details(std::make_shared<TavikFault>(fault)) {}

  const TavikFault& fault() const { return *details; }
  // A copy with the fault's row and column, or its kind, replaced.
  TavikException at(long row, int column) const {
    TavikFault located = *details;
    located.row = row;
    located.column = column;
    return TavikException(what(), located);
  }
  TavikException as(TavikFault::Kind kind) const {
    TavikFault retyped = *details;
    retyped.kind = kind;
    return TavikException(what(), retyped);
  }

 private:
  static TavikException fromEngine(const std::string& context,
                                   const std::shared_ptr<ITavik>& api) {
    TavikFault fault(TavikFault::Refused);
    fault.reported = lastEngineError(api, fault.code, fault.text);
    return TavikException(
        fault.reported ? w2a(L"tavikerror " + std::to_wstring(fault.code) +
                             L": " + fault.text)
                       : "[" + context + "]::" + w2a(L"unknown tavikerror"),
        fault);
  }

  // Shared, so that copying the exception while it is thrown can't fail.
  std::shared_ptr<const TavikFault> details;
};

}  // namespace Tavik

#endif
