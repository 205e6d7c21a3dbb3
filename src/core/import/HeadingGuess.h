#pragma once

#include "core/import/DataSet.h"

// Whether the first row of a split text looks like a line of headings rather
// than data: in some column its cell holds letters while every filled cell
// below holds digits and no letters, or while the filled cells below all share
// one form (letters, digits and marks in the same order) that the first does
// not. Only the first rows are looked at; one row alone is never headings.
bool LooksLikeHeadingLine(const DataSet &data);
