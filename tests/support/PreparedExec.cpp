/*
 * Does in the parent everything a forked child needs for execve: the program's path, resolved on
 * PATH when argv[0] has no '/', and null-ended arrays of argument and environment pointers. That
 * leaves Exec in the child only execve and _exit to call. The child's environment is this
 * process's entries minus those an override names, with the overrides appended.
 */
#include "PreparedExec.h"

#include <unistd.h>

#include <filesystem>

std::string ProgramOnPath(const std::string& name) {
    const char* path = getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // Using <= also tries the empty field after a trailing ':'.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

namespace {

// This process's environment, with the entries of `env` in place of those of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& env) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; e++) {
        const std::string entry = *e;
        // The name keeps its '=', so an override "PATH=..." replaces PATH but not PATHX.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& n : env) replaced = replaced || n.compare(0, name.size(), name) == 0;
        if (!replaced) entries.push_back(entry);
    }
    entries.insert(entries.end(), env.begin(), env.end());
    return entries;
}

// Each pointer aims into a string of texts, which must outlive the array; the constructor passes
// its own Args and Env for that reason.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& t : texts) pointers.push_back(const_cast<char*>(t.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

PreparedExec::PreparedExec(const std::vector<std::string>& argv, const std::vector<std::string>& env)
    : Args(argv), Env(ChildEnvironment(env)) {
    const std::string program = Args.empty() ? "" : Args[0];
    Path = program.empty() || program.find('/') != std::string::npos ? program : ProgramOnPath(program);
    Argv = Pointers(Args);
    Envp = Pointers(Env);
}

void PreparedExec::Exec() const {
    execve(Path.c_str(), Argv.data(), Envp.data());
    _exit(127);
}
