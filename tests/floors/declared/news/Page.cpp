// A news page on the guide's programme, naming its card from its own folder.
#include "article/Card.h"
#include "guide/Programme.h"
