// Named after a unit of the kit, in the kit's folder: in its place.
#include "kit/Card.h"
TEST(CardTest, Draws) {}
TEST(CardDrawing, ABehaviourSuiteOfNoFile) {}
