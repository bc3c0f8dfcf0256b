// A named lock that only one process of the user holds at a time: an
// exclusive flock on a file named after the lock, in $XDG_RUNTIME_DIR or
// the temporary directory.
#pragma once
#include <cstdint>

struct PlatformInstanceLock;

// Creates and takes the lock. Null when it cannot be made; otherwise
// *alreadyExists is -1 when another process holds it (the lock is then not
// owned), else 0.
PlatformInstanceLock* platformCreateInstanceLock(const char* name, int32_t* alreadyExists);
// Releases and frees the lock; null is allowed.
void platformReleaseInstanceLock(PlatformInstanceLock* lock);
