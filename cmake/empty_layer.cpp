// A layer with no sources yet still links.
namespace stillo_empty_layer {}
