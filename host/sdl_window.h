#pragma once

// Runs a program on the virtual PC in a window, in real time; returns its exit status.
int run_in_window(const char* title, void (*program)());
