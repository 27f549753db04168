// The engine naming a header of its screens beside it, as the compiler finds it: the path in
// quotes starts with no floor's folder, yet reaches the floor above.
#include "screens/Hud.h"
