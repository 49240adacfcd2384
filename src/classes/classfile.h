#pragma once

struct WorkingState;

// Rewrites every class file of the school year with the sex letters and the order of the
// present `studentSortOrder`.
void resortAllClasses(WorkingState &state);
