// Module1's state is defined inline in its header; this unit keeps it in the core library.
#include "shell/Module1.h"
