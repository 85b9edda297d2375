// A scratch game folder per test, with a resource manager registered with the definition-file
// reader and writer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "IniFile.h"
#include "MgrRecursos.h"

class GameDirFixture : public ::testing::Test {
protected:
    std::filesystem::path Root;  // holds the game folder, so tests can place files outside it
    std::filesystem::path Dir;   // the game folder
    CMgrRecursos Mgr;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Root = std::filesystem::path(ENGINE_TEST_WORK_DIR) / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(Root);
        Dir = Root / "game";
        std::filesystem::create_directories(Dir);
        Mgr.Init(Dir.string().c_str(), "");
        CIniFile registerReader(&Mgr);
        COutputIniFile registerWriter(&Mgr);
    }

    // Writes a file below the game folder (or, with a leading "../", beside it).
    void Write(const std::string& relative, const std::string& content) {
        std::filesystem::path path = Dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    std::string Read(const std::string& relative) {
        std::ifstream in(Dir / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};
