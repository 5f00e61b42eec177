// A page starts no programs: the desktop's way of opening an address (a child process) reports
// that it is unavailable; the web host opens addresses in a new tab instead.
#include <errno.h>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
