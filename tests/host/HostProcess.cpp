/*
 * Starts the host program as a child process, collects its stderr, exit code and peak memory, and
 * can send it a signal or run it as another user. It also writes long stereo test signals piece by
 * piece, so their length does not decide how much memory is used.
 */
#include "tests/host/HostProcess.h"

#include "tests/support/HostProgram.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnel::host::test {

ProcessResult RunHostProcess(const std::vector<std::string>& args, const ProcessOptions& options)
{
  const std::vector<std::string> words = HostProgram(args);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0)
    throw std::runtime_error("pipe");
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0)
  {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect would send no death signal, so the child
    // compares its parent with the pid saved before the fork.
    if (::getppid() != parent)
      ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    // Closes inherited descriptors, among them the pipe's original ends; stderr keeps its own copy
    // of the write end.
    for (int fd = 3; fd < 1024; ++fd)
      ::close(fd);
    // The group is changed first, because giving up the user id also gives up the right to change
    // groups.
    if (options.uid != 0 && (::setgid(options.uid) != 0 || ::setuid(options.uid) != 0))
      ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& w : words)
      argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::thread killer;
  if (options.signal)
    killer = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.signalAfterMs));
      ::kill(pid, options.signal);
    });
  ProcessResult result;
  char buffer[4096];
  // Reading ends with 0 once the last copy of the write end is closed; an interrupted read is
  // repeated.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
    if (n > 0)
      result.err.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  ::close(pipeFds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  if (killer.joinable())
    killer.join();
  // A child killed by a signal gives -1, so 128 plus a signal number appears only if the host
  // itself exited with it.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.peakRssKb = usage.ru_maxrss;
  return result;
}

bool HostRunsUnderEmulator()
{
  // With no arguments the command is just the program; more words mean that a launcher comes
  // before it.
  return HostProgram({}).size() > 1;
}

void WriteLongSignal(const std::string& path, int64_t frames, int format, int sampleRate)
{
  constexpr double kPi = 3.14159265358979323846;
  constexpr int64_t kChunk = 65536;
  SF_INFO info {};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file)
    throw std::runtime_error("cannot write " + path);
  std::vector<float> interleaved(static_cast<size_t>(kChunk * 2));
  for (int64_t start = 0; start < frames; start += kChunk)
  {
    const int64_t n = std::min(kChunk, frames - start);
    for (int64_t i = 0; i < n; ++i)
    {
      // Time comes from the absolute frame, so the waves continue unbroken across chunk borders.
      const double t = static_cast<double>(start + i) / sampleRate;
      // The burst restarts at 1 every 0.1 s and decays to about exp(-5), or 0.007, before the
      // next.
      const double burst = std::exp(-std::fmod(t, 0.1) / 0.02);
      interleaved[static_cast<size_t>(2 * i)] = static_cast<float>(0.7 * burst * std::sin(2 * kPi * 220.0 * t));
      interleaved[static_cast<size_t>(2 * i + 1)] = static_cast<float>(0.1 * std::sin(2 * kPi * 55.0 * t));
    }
    sf_writef_float(file, interleaved.data(), n);
  }
  sf_close(file);
}

} // namespace varnel::host::test
