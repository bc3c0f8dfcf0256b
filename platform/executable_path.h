// The full path of the running executable, however long the system allows.
#pragma once
#include <string>

// 0 with the path in *path; -1 when it cannot be told or is longer than
// the system's path length.
int platformExecutablePath(std::string* path);
