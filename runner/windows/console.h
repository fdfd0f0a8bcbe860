#pragma once

// Gives the process a console for its standard output and error: the one of
// the command prompt it was started from, or, under a debugger, a new one.
// Started from the desktop without a debugger it gets none.
void preparerConsole();

// Creates a console for the process and points the standard output and error
// at it; nothing happens when no console can be created.
void AttachOrCreateConsole();
