#pragma once
// A page of the engine's own, a floor above the engine.
