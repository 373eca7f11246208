/*
 * Plays a script through the headless runner, with the results collected in memory, and gives a
 * test a temporary directory that goes away with its TempDir object. A program's files can be read
 * back through TempDir::read once the run has returned.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

HeadlessRun run_script(const std::function<void()>& program, const std::string& script,
                       HeadlessOptions options) {
  HeadlessRun run;
  ScriptError error;
  const auto steps = parse_script(script, &error);
  // ADD_FAILURE marks the test failed but does not end it, so the caller goes on with an empty
  // run.
  if (!steps) {
    ADD_FAILURE() << "script line " << error.line << ": " << error.message;
    return run;
  }
  options.on_shot = [&run](const std::string& path, const vpc::Picture& picture) {
    run.shots[path] = picture;
  };
  options.message = [&run](std::string_view text) { run.messages.emplace_back(text); };
  StringSink output;
  run.result = run_headless(program, *steps, output, options);
  run.output = output.text();
  return run;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorkelan-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
