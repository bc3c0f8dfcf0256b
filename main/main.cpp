// The program's entry.
#include <allegro.h>

#include "main/main_run.h"

int main(int argc, char** argv) { return mainRun(argc, argv); }
END_OF_MAIN()
