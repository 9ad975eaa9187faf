// Keeps the library non-empty while the tree grows.
namespace vantelo::test::detail { int placeholder() { return 0; } }
