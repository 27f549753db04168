// A unit of the kit, tested where it should be.
#pragma once
