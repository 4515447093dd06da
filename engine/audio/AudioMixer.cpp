#include "engine/audio/AudioMixer.h"

namespace eng {

}  // namespace eng
