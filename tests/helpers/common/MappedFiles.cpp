#include "MappedFiles.h"

#include <fstream>
#include <sstream>

std::string mappedFilesOf (pid_t pid)
{
    // The kernel reports the file's size as 0: read until it ends.
    std::ifstream maps ("/proc/" + std::to_string (pid) + "/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str();
}
