// Reading and writing the data of one engine identifier.
#ifndef TAVIK4R_ENTRY_DATACOMMANDS_H
#define TAVIK4R_ENTRY_DATACOMMANDS_H

#include <Rcpp.h>

#include <string>

#include "model/LabelForm.h"
#include "model/WriteOutcome.h"

// A data frame for an identifier over sets, a vector of length one for a
// scalar; label sets read as the given form (codes become factors).
SEXP GetData(std::wstring identifierName,
             Tavik::LabelForm labels = Tavik::LabelForm::Text);

// Writes dataFrame into the identifier (or the one value of a scalar):
// replacing all its data, or only assigning the frame's rows;
// unknownElementMode 1 adds labels missing from a domain set. Returns what
// the write did.
Tavik::WriteOutcome WriteData(SEXP dataFrame, std::wstring identifierName,
                              int unknownElementMode, bool replace,
                              const Tavik::WriteOptions& options =
                                  Tavik::WriteOptions());

namespace Tavik {
class TavikSpace;
}
// The identifier space of the data commands, with their errors when there
// is none.
Tavik::TavikSpace& DataSpace();

#endif
