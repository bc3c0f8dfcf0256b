// A named lock that only one process of the user holds at a time: an
// exclusive flock on a file named after the lock, in $XDG_RUNTIME_DIR when
// that is a folder of the user's own that others cannot write into, else in
// a private folder "pocklets-<uid>" (0700) in the temporary directory, so
// that no other local user can plant or hold it.
#pragma once
#include <cstdint>

struct PlatformInstanceLock;

// Creates and takes the lock. Null when it cannot be made (a line on
// standard error tells why); otherwise *alreadyExists is -1 when another
// process holds it (the lock is then not owned, and a line on standard error
// says so), else 0.
PlatformInstanceLock* platformCreateInstanceLock(const char* name, int32_t* alreadyExists);
// Releases and frees the lock; null is allowed.
void platformReleaseInstanceLock(PlatformInstanceLock* lock);
