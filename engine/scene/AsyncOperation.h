#pragma once

namespace eng {

/// Progress of an asynchronous scene load, shared between the SceneManager and the caller.
/// The load reads the file, builds the objects and checks them over later frames' ends, then
/// (when allowSceneActivation is set) replaces the scene.
class AsyncOperation {
 public:
  /// 0 .. 1; stays at 0.9 while activation is held back.
  float progress() const { return progress_; }
  /// True once the scene replaced the old one, or the load was refused or superseded.
  bool isDone() const { return done_; }
  /// True when the load was refused (broken or unknown scene) or replaced by another request.
  bool failed() const { return failed_; }
  /// True when the scene itself was refused (unknown, or a file with a problem), not replaced.
  bool refused() const { return refused_; }
  /// False holds the finished load back until set again.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool refused_ = false;
};

}  // namespace eng
