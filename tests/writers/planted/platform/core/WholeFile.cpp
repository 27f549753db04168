// A sample of the one writer: its own open() for writing passes. Never compiled.
#include <fcntl.h>

int make(const char* temp)
{
    return ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}
