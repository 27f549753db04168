#pragma once

// Registers this folder's screens and services: fills the app frame's slots that reach the
// content road (the splash advert request). Called by the entry point after installApp(), and
// by tests.
void installData();
