// Shared helpers of the tests.
#pragma once
#include <string>

// Starts Allegro once for the whole test program, without devices.
void pkTestStartAllegro();

// A fresh empty directory under the temporary directory.
std::string pkTestTempDir(const char* tag);

// Runs a shell command and returns its exit status; output goes to *output.
int pkTestRun(const std::string& command, std::string* output = nullptr);

// The names in a folder, one a line, as `ls -A` lists them.
std::string pkTestListing(const std::string& dir);

// Path of this test program, for running it again as a child.
std::string pkTestSelfPath();

// Path of the ready-to-run game folder of this build.
std::string pkTestGameDir();

// The start of a command line that runs the rest under a fresh X server of
// the given screen ("640x480x24"), on a display no other run holds
// (tests/support/with_xvfb.sh).
std::string pkTestXvfbRun(const char* screen = "640x480x24");
