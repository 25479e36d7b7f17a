/*
 * Starts a program as a child process, waits for it and turns its end into one number: a failed
 * exec reads as 127, death by a signal as -1.
 */
#include "run_program.h"

#include <sys/wait.h>
#include <unistd.h>

int runProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const std::string path = std::string(STILLO_BIN_DIR) + "/" + program;
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and stream buffers copied from the parent.
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
