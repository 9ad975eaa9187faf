// Keeps the library non-empty while the tree grows.
namespace vantelo::detail { int corePlaceholder() { return 0; } }
