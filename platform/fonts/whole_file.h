// Reading a whole host file into memory (the font list, the font files, the strikes kept) and
// writing one whole. Fonts internal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// The file's bytes, in one read of the size fstat gives; false for anything but a regular file
// of at most largest bytes, or a read that comes up short. A named pipe is not waited for.
bool read_whole_file(const std::string& path, size_t largest, std::vector<uint8_t>* data);

// Writes the file whole or not at all: into a new file beside it, renamed over it once written,
// so that a start reading it meanwhile, or another writing it too, never sees half of one. The
// folders it lies in are made as needed, for the user alone. False when it was not written.
bool write_whole_file(const std::string& path, const void* data, size_t size);

}  // namespace pm
