#pragma once
#include <string>

#include "pc/dos_files.h"

namespace host {

// Standard output into a string, for tests.
class StringSink : public vpc::OutputSink {
 public:
  size_t write(std::span<const uint8_t> bytes, int* error) override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Standard output into a host file descriptor (the host process's own standard output).
class FdSink : public vpc::OutputSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  size_t write(std::span<const uint8_t> bytes, int* error) override;

 private:
  int fd_;
};

}  // namespace host
