/*
 * A shared do-nothing Views, created on first use, for states that have no windows.
 */
#include "views.h"

Views &Views::none()
{
    static Views views;
    return views;
}
