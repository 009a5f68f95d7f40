// The run-time side of a window's controls that the program itself keeps
// (the recognition control's dictation state). The window system holds them
// with the window they belong to, so a control is found by its window and
// control identity and never outlives its window's record.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ControlInstance {
 public:
  virtual ~ControlInstance() = default;
};

class ControlInstances {
 public:
  ControlInstances() = default;
  ~ControlInstances() { clear(); }
  ControlInstances(const ControlInstances&) = delete;
  ControlInstances& operator=(const ControlInstances&) = delete;

  // Keeps `instance` for `control`; one held for it before is deleted first.
  void attach(std::uint32_t control, std::unique_ptr<ControlInstance> instance);
  // The control's instance, or null.
  ControlInstance* find(std::uint32_t control) const;
  // Hands the control's instance over (null when there is none); it is no
  // longer found from here on, even by what its destructor runs.
  std::unique_ptr<ControlInstance> detach(std::uint32_t control);
  // Deletes every instance still held, one at a time, each after it has
  // been taken out.
  void clear();

 private:
  std::vector<std::pair<std::uint32_t, std::unique_ptr<ControlInstance>>> held_;
};
