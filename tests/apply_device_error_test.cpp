// apply on a write-protected disk: a read-only file system mounted where the program's
// current directory is. Mounting needs the privilege to do so; without it the test skips.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <string>

#include "apply/apply_main.h"
#include "pc/machine.h"
#include "tests/support/apply_test_support.h"
#include "tests/support/test_support.h"

namespace {

using apply::apply_main;

class ReadOnlyMount {
 public:
  ReadOnlyMount() {
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
  }
  ~ReadOnlyMount() {
    if (mounted_) ::umount(dir_.path().c_str());
  }
  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

TEST(ApplyDeviceErrors, AWriteProtectedDiskStopsWithError150) {
  ReadOnlyMount disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a read-only file system here";
  // The form, yes at the confirmation and the save question, the closing screen's key.
  const std::string script = type_answers(kShortAnswers) + type_answers({"Y", "Y"}) + "key Enter\n";
  const HeadlessRun run = run_script(apply_main, script, headless_in(disk.path()));
  EXPECT_EQ(run.result.status, 150);
  EXPECT_EQ(run.output.substr(0, 21), "Runtime error 150 at ") << run.output;
  EXPECT_EQ(run.output.substr(run.output.size() - 3), ".\r\n");
  EXPECT_EQ(run.result.tick_vector, vpc::Machine::kBiosIret) << "no hook left installed";
  EXPECT_EQ(run.result.open_files, 0u);
}

}  // namespace
