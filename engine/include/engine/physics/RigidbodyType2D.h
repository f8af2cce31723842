#pragma once

namespace engine {

// Dynamic bodies are moved by forces and contacts, kinematic ones by their velocity or by
// code, static ones never move on their own.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

}  // namespace engine
