#include "news/NewsInstall.h"

void installNews()
{
}
