// Runs a program of the build's bin folder and returns its exit status (-1 when it did not exit).
#pragma once
#include <string>
#include <vector>

int runProgram(const std::string& program, const std::vector<std::string>& arguments);
