#pragma once
// A file the program could not create, said where the user sees it. The program's own
// runtime error stays as it is; beside it the window names the full path and the reason
// on standard error at once, and once the program has ended shows the same in a message
// box when standard error is no terminal (started from a menu, nobody reads it).
#include <filesystem>
#include <string>

namespace host::window {

class FileRefusal {
 public:
  explicit FileRefusal(const char* title) : title_(title) {}

  // The host's create of `path` failed with errno `error`.
  void note(const std::filesystem::path& path, int error);
  // Whether a refusal was noted while standard error is no terminal.
  bool unseen() const;
  // The refusal in a message box. It waits for the user, so it comes only once the program
  // has ended and the window is hidden.
  void show() const;

 private:
  const char* title_;
  std::string text_;  // the last refusal, "cannot create PATH: REASON"
};

}  // namespace host::window
