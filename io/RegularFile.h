#pragma once

#include <cstddef>
#include <string>

#include "io/Descriptor.h"

namespace chua {

// Opens the regular file at `path` for reading, never waiting: a folder, pipe, device or
// socket is refused unopened ("Is a directory", "Is a named pipe", ...), and checked again
// once open, in case the name was changed meanwhile. Throws FileError.
Descriptor OpenRegularFile(const std::string& path);

// At most `limit` more bytes from an open file (fewer at its end); the buffer grows with what
// is read, so a large limit costs nothing by itself. Throws FileError.
std::string ReadAtMost(int fd, std::size_t limit, const std::string& path);

}  // namespace chua
