#pragma once
// The child side of the register's resident-memory benchmark (register_resident_bench.cpp):
// the benchmark program started again with this flag first opens the register as the host
// does, in a process of its own, and prints its resident memory.

#include <string_view>

namespace kelvra::bench {

inline constexpr std::string_view kRegisterResidentChildFlag = "--kelvra-register-resident-child";

// Arguments after the flag: the backend's address and the products it serves. Returns the
// process's exit code.
int runRegisterResidentChild(int argc, char **argv);

} // namespace kelvra::bench
