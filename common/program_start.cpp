/*
 * Resets the random seed and drops any exit procedure still registered.
 */
#include "common/program_start.h"

#include "common/fatal_error.h"
#include "common/random.h"

namespace vk {

void begin_program() {
  rand_seed = 0;
  clear_exit_procedure();
}

}  // namespace vk
