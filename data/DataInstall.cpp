#include "data/DataInstall.h"

void installData()
{
}
