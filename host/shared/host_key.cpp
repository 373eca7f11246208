#include "host/shared/host_key.h"

#include <utility>

namespace host {

namespace {

using vpc::PcKeyId;

// The keypad's keys with Num Lock off: the cursor keys they double as.
constexpr std::pair<PcKeyId, PcKeyId> kWithoutNumLock[] = {
    {PcKeyId::kKp0, PcKeyId::kInsert},      {PcKeyId::kKp1, PcKeyId::kEnd},
    {PcKeyId::kKp2, PcKeyId::kDown},        {PcKeyId::kKp3, PcKeyId::kPageDown},
    {PcKeyId::kKp4, PcKeyId::kLeft},        {PcKeyId::kKp5, PcKeyId::kKpCentre},
    {PcKeyId::kKp6, PcKeyId::kRight},       {PcKeyId::kKp7, PcKeyId::kHome},
    {PcKeyId::kKp8, PcKeyId::kUp},          {PcKeyId::kKp9, PcKeyId::kPageUp},
    {PcKeyId::kKpPeriod, PcKeyId::kDelete},
};

PcKeyId without_num_lock(PcKeyId key) {
  for (const auto& [with, without] : kWithoutNumLock)
    if (with == key) return without;
  return key;
}

// The keys whose legend the layout chooses: those the US table names by their own
// character, and the 102nd key.
bool legend_follows_layout(const vpc::PcKey& key) {
  return key.name.size() == 1 || key.id == PcKeyId::k102nd;
}

}  // namespace

HostKey host_key(const HostKeyEvent& event) {
  if (!event.key) return HostKey{};
  const vpc::PcKey& key = vpc::pc_key(event.num_lock ? *event.key : without_num_lock(*event.key));
  return HostKey{&key, legend_follows_layout(key)};
}

}  // namespace host
