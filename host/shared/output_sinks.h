#pragma once
#include <string>

#include "pc/dos_files.h"

// Standard output into a string, for tests.
class StringSink : public vpc::OutputSink {
 public:
  size_t write(std::span<const uint8_t> bytes, int* error) override;
  const std::string& text() const { return text_; }
  // From then on takes at most this many more bytes, then reports a full device.
  void limit(size_t bytes) { limit_ = bytes; }

 private:
  std::string text_;
  size_t limit_ = static_cast<size_t>(-1);
};

// Standard output into a host file descriptor (the host process's own standard output).
class FdSink : public vpc::OutputSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  size_t write(std::span<const uint8_t> bytes, int* error) override;

 private:
  int fd_;
};
