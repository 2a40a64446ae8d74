#pragma once
// pelora-cli started as a child process: several side by side, or with the test hook
// in its environment (pelora-cli-test, the same program with the hooks, where built).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace pelora::test {

// Starts pelora-cli in folder with args (stdout and stderr to the files given,
// relative to folder) and extra environment entries ("NAME=value"). Returns the pid.
inline pid_t StartCli(const std::string& folder, const std::vector<std::string>& args,
                      const std::string& out, const std::string& err,
                      const std::vector<std::string>& env = {}) {
  std::vector<std::string> argStore = {PELORA_TEST_CLI};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore(env);
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string outPath = folder + "/" + out, errPath = folder + "/" + err;
  const pid_t pid = fork();
  if (pid == 0) {  // only async-signal-safe calls until exec
    if (chdir(folder.c_str()) != 0) _exit(120);
    const int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0) _exit(121);
    dup2(o, 1);
    dup2(e, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(122);
  }
  return pid;
}

// The exit status, or 128 + the signal that ended the process.
inline int WaitCli(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunCli(const std::string& folder, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}) {
  return WaitCli(StartCli(folder, args, "out.txt", "err.txt", env));
}

}  // namespace pelora::test
