// Shared set-up of the fuzz target and the seed writer.
#pragma once

// Starts Allegro without devices and installs the test tile table.
void lvgFuzzStart();
