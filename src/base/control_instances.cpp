#include "base/control_instances.h"

void ControlInstances::attach(std::uint32_t control, std::unique_ptr<ControlInstance> instance) {
  detach(control).reset();
  held_.emplace_back(control, std::move(instance));
}

ControlInstance* ControlInstances::find(std::uint32_t control) const {
  for (const auto& entry : held_) {
    if (entry.first == control) return entry.second.get();
  }
  return nullptr;
}

std::unique_ptr<ControlInstance> ControlInstances::detach(std::uint32_t control) {
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if (it->first != control) continue;
    std::unique_ptr<ControlInstance> instance = std::move(it->second);
    held_.erase(it);
    return instance;
  }
  return nullptr;
}

void ControlInstances::clear() {
  while (!held_.empty()) {
    std::unique_ptr<ControlInstance> instance = std::move(held_.back().second);
    held_.pop_back();
    instance.reset();
  }
}
