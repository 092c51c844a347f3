#pragma once

// Whole files as bytes, for tests that look at exactly what was written.

#include <filesystem>
#include <string>

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
