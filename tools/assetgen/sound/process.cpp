/*
 * Starts a program found through PATH, waits for it to end and turns its exit status into a bool.
 * Its output goes to a temporary file that is read back only on failure.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>

extern char** environ;

namespace assetgen::sound {

bool runProgram(const std::vector<std::string>& argv, std::string& error) {
  std::string command;
  for (const std::string& a : argv) command += (command.empty() ? "" : " ") + a;
  char logName[] = "/tmp/assetgen-sound-XXXXXX";
  const int log = mkstemp(logName);
  if (log < 0) {
    error = "cannot make a log file for " + command;
    return false;
  }
  // The file lives on through its descriptor and vanishes once the last one is closed, so no
  // return path has to delete it.
  unlink(logName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, log, 1);
  posix_spawn_file_actions_adddup2(&actions, log, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  const bool ok = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ok) {
    std::string said(2000, '\0');
    // pread starts at offset 0 whatever the child's writes did to the shared file position, and
    // gives at most the first 2000 bytes.
    said.resize(size_t(std::max<ssize_t>(0, pread(log, said.data(), said.size(), 0))));
    error = spawned != 0 ? "cannot start " + argv[0] : command + " failed: " + said;
  }
  close(log);
  return ok;
}

}  // namespace assetgen::sound
