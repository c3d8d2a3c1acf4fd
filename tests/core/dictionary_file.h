// SPDX-License-Identifier: MIT
// dictionary_file.h: a fixture that writes word list files into a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zorvanta::test {

class DictionaryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests of several programs may run at once: the pid keeps them apart.
        dir_ = std::filesystem::path(::testing::TempDir())
               / ("zorvanta-dict-" + std::to_string(::getpid()) + "-"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes `text` as dictionary.txt in the fixture's folder and returns its path.
    std::string write(const std::string& text)
    {
        const auto path = dir_ / "dictionary.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir_;
};

} // namespace zorvanta::test
