// A program to start in a child process, with everything the child needs made before the fork.
// Tests start programs while their own threads run: the child of a fork has only the thread that
// forked, and a lock another thread held at that moment (the sanitizer's allocator, the
// environment) stays held in the child for ever. So between fork and Exec a child calls only
// async-signal-safe functions: open, dup2, close, signal, setrlimit, chdir.
#pragma once

#include <string>
#include <vector>

// The path of the program `name` in a folder of PATH, or "" when none holds it.
std::string ProgramOnPath(const std::string& name);

class PreparedExec {
public:
    // argv[0] is the program: a path, or a name looked up on PATH here. The entries of env
    // ("NAME=value") take the place of this process's entries of the same name.
    PreparedExec(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    PreparedExec(const PreparedExec&) = delete;
    PreparedExec& operator=(const PreparedExec&) = delete;

    // In the child: runs the program with the prepared arguments and environment; ends the child
    // with status 127 when it cannot.
    [[noreturn]] void Exec() const;

private:
    std::string Path;
    std::vector<std::string> Args, Env;
    std::vector<char*> Argv, Envp;
};
