#include "classfile.h"

#include "app/workingstate.h"

void resortAllClasses(WorkingState &state)
{
    (void)state;
}
