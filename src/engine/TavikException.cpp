#include "engine/TavikException.h"

#include "engine/TextConversion.h"

namespace Tavik {

bool lastEngineError(const std::shared_ptr<ITavik>& api, int& code,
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

namespace {
// The engine is asked once: the message and the fault come from one answer.
TavikException fromEngine(const std::string& context,
                          const std::shared_ptr<ITavik>& api) {
  TavikFault fault(TavikFault::Refused);
  fault.reported = lastEngineError(api, fault.code, fault.text);
  const std::string message =
      fault.reported ? w2a(L"tavikerror " + std::to_wstring(fault.code) +
                           L": " + fault.text)
                     : "[" + context + "]::" + w2a(L"unknown tavikerror");
  return TavikException(message, fault);
}
}  // namespace

TavikException::TavikException(std::string context, std::shared_ptr<ITavik> api)
    : TavikException(fromEngine(context, api)) {}

}  // namespace Tavik
