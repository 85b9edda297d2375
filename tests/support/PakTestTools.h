// Scratch folders and pak archives built with the system's tar, for tests of pak lookups.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace paktest {

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline void Run(const std::string& command) { ASSERT_EQ(system(command.c_str()), 0) << command; }

// A fresh folder under the build tree, named after the running test, ending in "/".
inline std::string ScratchDir() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = std::string(ENGINE_TEST_WORK_DIR) + "/" + info->test_suite_name() + "." + info->name();
    Run("rm -rf " + Quote(dir) + " && mkdir -p " + Quote(dir));
    return dir + "/";
}

inline void WriteFile(const std::string& path, const std::string& content) {
    std::string folder = path.substr(0, path.rfind('/'));
    Run("mkdir -p " + Quote(folder));
    std::ofstream out(path, std::ios::binary);
    out << content;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Packs tree (a folder holding "resources/...") as <paks>/<name>.qzvpak with its block listing.
// The ustar format keeps one header block per member, which the listing's block numbers assume.
inline void MakePak(const std::string& tree, const std::string& paks, const std::string& name) {
    Run("mkdir -p " + Quote(paks));
    std::string archive = paks + "/" + name + ".qzvpak";
    Run("tar --format=ustar -cf " + Quote(archive) + " -C " + Quote(tree) + " .");
    Run("tar -tvR -f " + Quote(archive) + " > " + Quote(paks + "/" + name + ".qzvlst"));
}

// Bytes 0..n-1 with a recognisable pattern, so reads at any offset can be checked.
inline std::string Pattern(size_t n) {
    std::string data(n, '\0');
    for (size_t i = 0; i < n; i++) data[i] = (char)('a' + i % 26);
    return data;
}

}  // namespace paktest
