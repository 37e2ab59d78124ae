// Routine registration. The entry points stay exported under their plain
// names as well, since callers may find them by name.
#include <R.h>
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>
#include <Rinternals.h>

#include "entry/Routines.h"
#include "model/TavikEnvironment.h"

// R's table holds every routine as DL_FUNC. The cast goes through the
// generic function pointer type, which says that the real type differs on
// purpose (and keeps -Wextra's cast-function-type check quiet).
#define ROUTINE(name, arguments)                                               \
  {                                                                            \
#name,                                                                     \
        reinterpret_cast < DL_FUNC>(reinterpret_cast <void (*)(void)>(&name)), \
        arguments                                                              \
  }

static const R_CallMethodDef callMethods[] = {
    ROUTINE(tavik4r_LoadTavik, 1),
    ROUTINE(tavik4r_OpenProject, 1),
    ROUTINE(tavik4r_LoadTavikAndOpenProject, 2),
    ROUTINE(tavik4r_CloseProject, 0),
    ROUTINE(tavik4r_TestLoadedApi, 1),
    ROUTINE(tavik4r_GetData, 1),
    ROUTINE(tavik4r_SetData, 3),
    ROUTINE(tavik4r_LibraryLoadError, 1),
    ROUTINE(tavik4r_EngineState, 0),
    ROUTINE(tavik4r_ReleaseEngineState, 0),
    ROUTINE(tavik4r_LostLibrary, 0),
    ROUTINE(tavik4r_Describe, 1),
    ROUTINE(tavik4r_ReadSet, 1),
    ROUTINE(tavik4r_ReadData, 2),
    ROUTINE(tavik4r_WriteData, 5),
    ROUTINE(tavik4r_AddLabels, 2),
    ROUTINE(tavik4r_EngineLastError, 0),
    ROUTINE(tavik4r_MissingEntryPoints, 1),
    ROUTINE(tavik4r_Load, 1),
    ROUTINE(tavik4r_Open, 1),
    ROUTINE(tavik4r_Close, 0),
    ROUTINE(tavik4r_Session, 0),
    ROUTINE(tavik4r_Unload, 0),
    ROUTINE(tavik4r_FileKind, 1),
    ROUTINE(tavik4r_ForkedFrom, 0),
    ROUTINE(tavik4r_CodeSpan, 1),
    {NULL, NULL, 0}};

extern "C" attribute_visible void R_init_tavik4r(DllInfo* dll) {
  R_registerRoutines(dll, NULL, callMethods, NULL, NULL);
  R_useDynamicSymbols(dll, FALSE);
}

// The engine state goes with the package library (.onUnload calls this
// just before unloading it); at process exit it is left alone, since the
// engine library may be torn down before it.
extern "C" SEXP tavik4r_ReleaseEngineState() {
  Tavik::TavikEnvironmentState::releaseTavikResources();
  return R_NilValue;
}
