// Placeholder so the library has a source until its first unit lands.
namespace qv { [[maybe_unused]] static int convert_placeholder = 0; }
