#pragma once

// Registers this folder's screens and views with the nib registry. Called by the entry point
// after installGuide(), and by tests. The article and the gallery are made with a news id by
// the screens that open them, so they need no entry.
void installNews();
