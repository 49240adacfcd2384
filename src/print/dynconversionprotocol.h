#pragma once

class PrintDevice;
struct WorkingState;

// "Umwandlung der dynamischen Punkteliste in Noten": the record of the dynamic point list (test
// `currentTest` of group 1) as it stands before its points become grades: the parameters, then
// every student's absent days, points, corrected points and grade, between rules. Asks for no
// confirmation and ends its document; true when the document was ended successfully.
bool printDynConversionProtocol(WorkingState &state, PrintDevice &printer);
