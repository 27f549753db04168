#pragma once

// Sample content for running the app against the stand-in server (`make run`): when the
// engine's store holds no remote, the first launch's seeding runs (once per installation, as
// entering the home would run it), the default remotes get the names a user would give them, and
// a fan, a light, a TV, a projector and an audio set are added; when no shop entry is stored, one
// pointing at the stand-in's web site is. Does nothing to data that is already there.
void storeRunSampleData();
