// The character column is the typed column of rbridge/NumericColumn.h.
#ifndef TAVIK4R_RBRIDGE_CHARACTERCOLUMN_H
#define TAVIK4R_RBRIDGE_CHARACTERCOLUMN_H

#include "rbridge/NumericColumn.h"

#endif
