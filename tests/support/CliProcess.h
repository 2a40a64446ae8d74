// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// pelora-cli started as a child process, as a script starts it: with a command line of shell
// words, several side by side, or with the test hook in its environment (pelora-cli-test,
// the same program with the hooks, where built). Every test that runs the program goes
// through here, so a run always starts in its folder and leaves its output in files there.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace pelora::test {

// Starts argv[0] with argv in folder (stdout and stderr to the files given, relative to
// folder) and extra environment entries ("NAME=value"). The user's configuration folder
// is folder/.config unless env gives XDG_CONFIG_HOME. Returns the pid.
inline pid_t StartProcess(const std::string& folder, std::vector<std::string> argStore,
                          const std::string& out, const std::string& err,
                          const std::vector<std::string>& env = {}) {
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The run's own settings stay in its folder (never the user's configuration), unless
  // env names another place. A name is given once: a shell keeps only one of its entries.
  std::vector<std::string> envStore(env);
  auto given = [&envStore](const std::string& name) {
    for (const auto& e : envStore)
      if (e.compare(0, name.size() + 1, name + "=") == 0) return true;
    return false;
  };
  if (!given("XDG_CONFIG_HOME")) envStore.push_back("XDG_CONFIG_HOME=" + folder + "/.config");
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!given(entry.substr(0, entry.find('=')))) envStore.push_back(entry);
  }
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

// What a finished run left: its exit status, standard output and standard error.
struct CliRun {
  int status;
  std::string out, err;
};

// Runs a shell command line in folder; its output is kept in out.txt and err.txt there.
inline CliRun RunShell(const std::string& folder, const std::string& line) {
  const int status = WaitCli(StartProcess(folder, {"/bin/sh", "-c", line}, "out.txt", "err.txt"));
  return {status, ReadBytes(folder + "/out.txt"), ReadBytes(folder + "/err.txt")};
}

// Runs program (a path) in folder with words, options and arguments as a shell reads them
// (quoted where a name holds spaces).
inline CliRun RunCliLine(const std::string& folder, const std::string& program,
                         const std::string& words) {
  return RunShell(folder, "'" + program + "' " + words);
}

#ifdef PELORA_TEST_CLI
// The program with the test hooks, with args as they reach main.
inline pid_t StartCli(const std::string& folder, const std::vector<std::string>& args,
                      const std::string& out, const std::string& err,
                      const std::vector<std::string>& env = {}) {
  std::vector<std::string> argStore = {PELORA_TEST_CLI};
  argStore.insert(argStore.end(), args.begin(), args.end());
  return StartProcess(folder, std::move(argStore), out, err, env);
}

inline int RunCli(const std::string& folder, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}) {
  return WaitCli(StartCli(folder, args, "out.txt", "err.txt", env));
}
#endif

}  // namespace pelora::test
