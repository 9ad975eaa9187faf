// Keeps the library non-empty while the tree grows.
namespace vantelo::detail { int guiPlaceholder() { return 0; } }
