// The game's version, reported by --version.
namespace game {
const char* GameVersion() {
    return "0.1.0";
}
} // namespace game
