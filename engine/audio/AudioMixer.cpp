#include "engine/audio/AudioMixer.h"

namespace eng {

void AudioMixer::Update(float) { (void)engine_; }

}  // namespace eng
