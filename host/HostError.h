#pragma once
// The one kind of failure the host reports: a single line that names what is wrong.
// Commands throw it; the dispatcher prints it and exits non-zero.

#include <stdexcept>
#include <string>

namespace varnel::host {

class HostError : public std::runtime_error
{
public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

// Exit codes: 1 for a failed run, 2 for a command line that cannot be understood.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

class UsageError : public HostError
{
public:
  using HostError::HostError;
};

} // namespace varnel::host
