#include "guide/GuideInstall.h"

void installGuide()
{
}
