#pragma once

namespace eng::sdl {

/// Installs SDL2_image as the engine's decoder for downloaded pictures (PNG and JPEG, from
/// memory). The engine checks byte and pixel caps from the header before this decoder runs.
void InstallImageDecoder();

}  // namespace eng::sdl
