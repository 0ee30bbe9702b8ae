#pragma once

#include <string>

#include <sys/types.h>

/** The files mapped into a process, as its /proc/<pid>/maps lists them: a
    line per mapping, ending in the file's path. Empty when the process has
    gone (an ended process that was not yet waited for lists none). */
std::string mappedFilesOf (pid_t pid);
