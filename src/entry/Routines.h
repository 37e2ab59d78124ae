// The .Call routines: with R_init_tavik4r, all the hidden library exports.
#ifndef TAVIK4R_ENTRY_ROUTINES_H
#define TAVIK4R_ENTRY_ROUTINES_H

#include <R_ext/Visibility.h>
#include <Rinternals.h>

extern "C" {
// The seven entry points.
attribute_visible SEXP tavik4r_LoadTavik(SEXP libraryPath);
// Returns false, without throwing, when no library is loaded, when the path names a device, or
// when the engine gives no handle; any project already open is closed first.
attribute_visible SEXP tavik4r_OpenProject(SEXP projectPath);
// Reads the project argument before the library one and checks both path lengths before anything
// loads.
attribute_visible SEXP tavik4r_LoadTavikAndOpenProject(SEXP libraryPath,
                                                       SEXP projectPath);
attribute_visible SEXP tavik4r_CloseProject();
// Loads the library apart from the session state and reports only whether that load succeeded.
attribute_visible SEXP tavik4r_TestLoadedApi(SEXP libraryPath);
attribute_visible SEXP tavik4r_GetData(SEXP identifierName);
attribute_visible SEXP tavik4r_SetData(SEXP frame, SEXP name, SEXP mode);

// The routines behind the R functions, which leave .Random.seed alone.
attribute_visible SEXP tavik4r_LibraryLoadError(SEXP libraryPath);
attribute_visible SEXP tavik4r_EngineState();
// .onUnload calls this just before the package library unloads.
attribute_visible SEXP tavik4r_ReleaseEngineState();
attribute_visible SEXP tavik4r_LostLibrary();
attribute_visible SEXP tavik4r_Describe(SEXP identifierName);
attribute_visible SEXP tavik4r_ReadSet(SEXP setName);
attribute_visible SEXP tavik4r_ReadData(SEXP identifierName, SEXP asFactors);
attribute_visible SEXP tavik4r_WriteData(SEXP frame, SEXP name, SEXP mode,
                                         SEXP replace, SEXP options);
attribute_visible SEXP tavik4r_AddLabels(SEXP setName, SEXP labels);
attribute_visible SEXP tavik4r_EngineLastError();
attribute_visible SEXP tavik4r_MissingEntryPoints(SEXP libraryPath);
// Load, Open and Close act as LoadTavik, OpenProject and CloseProject but run outside Rcpp's
// random-number scope.
attribute_visible SEXP tavik4r_Load(SEXP libraryPath);
attribute_visible SEXP tavik4r_Open(SEXP projectPath);
attribute_visible SEXP tavik4r_Close();
attribute_visible SEXP tavik4r_Session();
attribute_visible SEXP tavik4r_Unload();
attribute_visible SEXP tavik4r_FileKind(SEXP path);
// Returns the process id as a double; 0 when this process is not a fork.
attribute_visible SEXP tavik4r_ForkedFrom();
attribute_visible SEXP tavik4r_CodeSpan(SEXP codes);
}

#endif
