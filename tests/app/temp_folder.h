// A fresh folder per test, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps simultaneous runs apart, the test name the tests of one run.
    root_ = std::filesystem::temp_directory_path() /
            ("stillo-app-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that crashed may have left a folder of the same name, as process ids come round again.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void write(const std::filesystem::path& path, const std::string& text) {
    // The unnamed stream closes at the semicolon, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
  }

  std::filesystem::path root_;
};
