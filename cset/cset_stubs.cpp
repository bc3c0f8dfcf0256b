// Temporary stand-ins for the commands the editor's controls call before
// their real files exist. Whoever implements one of these deletes its stub
// here in the same commit.
#include "cset/cset_cmds.h"

