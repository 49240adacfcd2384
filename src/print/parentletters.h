#pragma once

struct WorkingState;

// "Mitteilungen an die Eltern": after the question "Mitteilungen", one letter for every student
// whose overall grade value is above 439, two to a page, on the current printer. Without an open
// grade list "Es ist keine Notenliste aktiv!"; when nobody qualifies the begun document is
// discarded and "In diesem Fach steht kein Schüler schlechter als 4,3!" shown. True when letters
// were printed.
bool printParentLetters(WorkingState &state);
