// A unit of the engine's screens, tested from the kit's folder by PictureTest.cpp.
#pragma once
